#pragma once
// The member search of the 'Sócios' and 'Mensalidades' pages: 'Buscar
// por...' (Nome, CPF, Matrícula) picks the field and the list's order, every
// change of the edit locates the first member whose field begins with the
// text (case-sensitive), and a click, a navigation key or Enter picks the
// current member.
#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace qrv::db {
class Query;
class DataSetModel;
} // namespace qrv::db

namespace qrv::members {

class BuscaSocios : public QObject {
    Q_OBJECT
public:
    BuscaSocios(db::Query &lista, std::array<QRadioButton *, 3> campos, QLabel &dica, QLineEdit &texto,
                QTableView &grade, QObject *parent = nullptr);

    db::Query &lista() const { return lista_; }
    // The field chosen in 'Buscar por...': "nome", "cpf" or "matricula".
    QString campo() const;
    // Moves the list to the first member whose field begins with `texto`.
    void localiza(const QString &texto);
    // Puts the list's current row on member `id`.
    void localizaId(qulonglong id);

signals:
    // The user picked the current member of the list.
    void escolhido();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void escolheCampo(int i);
    db::Query &lista_;
    std::array<QRadioButton *, 3> campos_;
    QLabel &dica_;
    QLineEdit &texto_;
    QTableView &grade_;
    db::DataSetModel *modelo_;
};

} // namespace qrv::members
