#pragma once
// The 'Informações' page: the notices of the version, the tutorial videos
// and the card counters.
#include "app/abas/aba.h"

#include <QWidget>
#include <functional>

namespace Ui {
class PaginaInformacoes;
}

namespace qrv::app {

class Contexto;

class PaginaInformacoes : public QWidget {
    Q_OBJECT
public:
    explicit PaginaInformacoes(Contexto &ctx, QWidget *parent = nullptr);
    ~PaginaInformacoes() override;

    Aba registro();

    // 'Vídeo Tutoriais'.
    void Button2Click();
    // The tutorials dialog, as the program provides it.
    std::function<void()> abreTutoriais;
    // 'Cadastrar Colaborador': the employees register, as the program provides it.
    void BitBtn82Click();
    std::function<void()> abreColaboradores;

private:
    void AtualizaInfoCartao();

    Contexto &ctx_;
    Ui::PaginaInformacoes *ui;
};

} // namespace qrv::app
