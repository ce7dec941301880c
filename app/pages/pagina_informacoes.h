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
    // 'Relação detalhada', as the program provides it.
    std::function<void()> abreRelacaoCartao;
    // 'Cadastrar Colaborador': the employees register, as the program provides it.
    void BitBtn82Click();
    std::function<void()> abreColaboradores;

    // Recounts the eight card counters; they change only when the read
    // succeeded (a refused read keeps them and shows the error).
    void AtualizaInfoCartao();

private:

    Contexto &ctx_;
    Ui::PaginaInformacoes *ui;
};

} // namespace qrv::app
