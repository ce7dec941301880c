/*
 * Keeps a member list, its grid and a search edit in step. The checked radio button decides both
 * the hint shown and the field that orders and searches the list. Typing moves the list through
 * localiza(), and the model's row signal then selects that row in the grid. A click or a
 * navigation key goes the other way: it moves the list to the grid's row and then emits escolhido,
 * while typing alone emits nothing.
 */
#include "members/pages/busca_socios.h"

#include "db/dataset_model.h"
#include "db/query.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace qrv::members {

namespace {

struct Campo {
    const char *campo, *dica;
};
// Entry i belongs to button i of the constructor's array, so the two orders must change together.
const Campo campos[3] = {
    {"nome", "Digite o Nome abaixo para pesquisar"},
    {"cpf", "Digite o CPF abaixo para pesquisar"},
    {"matricula", "Digite a Matrícula abaixo para pesquisar"},
};

bool teclaDeNavegacao(int k)
{
    return k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_End || k == Qt::Key_Home || k == Qt::Key_Up ||
           k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
}

} // namespace

BuscaSocios::BuscaSocios(db::Query &lista, std::array<QRadioButton *, 3> botoes, QLabel &dica, QLineEdit &texto,
                         QTableView &grade, QObject *parent)
    : QObject(parent), lista_(lista), campos_(botoes), dica_(dica), texto_(texto), grade_(grade),
      modelo_(new db::DataSetModel(lista, this))
{
    modelo_->setColumns({{QStringLiteral("matricula"), QString::fromUtf8("Matrícula"), {}},
                         {QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                         {QStringLiteral("cpf"), QStringLiteral("CPF"), {}}});
    grade_.setModel(modelo_);
    grade_.horizontalHeader()->setStretchLastSection(true);
    // Brings the grid along when the list moves by itself, as after a locate; a row the model does
    // not hold is ignored.
    connect(modelo_, &db::DataSetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && grade_.model()->rowCount() > row)
            grade_.selectRow(row);
    });
    for (int i = 0; i < 3; ++i)
        connect(campos_[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled also fires for the button being switched off, which must not set its own
            // field again.
            if (on)
                escolheCampo(i);
        });
    // A list opened later takes the chosen order.
    connect(&lista_, &db::DataSet::changed, this, [this](db::DataSet::Change c) {
        if (c == db::DataSet::Change::Opened && lista_.indexFieldNames() != campo())
            lista_.setIndexFieldNames(campo());
    });
    campos_[0]->setChecked(true);
    // Called directly because setChecked emits nothing when the form already had the button
    // checked.
    escolheCampo(0);
    texto_.installEventFilter(this);
    grade_.installEventFilter(this);
    connect(&texto_, &QLineEdit::textChanged, this, &BuscaSocios::localiza);
    connect(&texto_, &QLineEdit::returnPressed, this, [this] {
        // Enter needs no moveTo: the list already stands on the member that localiza() found.
        if (!lista_.isEmpty())
            emit escolhido();
    });
    connect(&grade_, &QTableView::clicked, this, [this](const QModelIndex &i) {
        // The list moves before the signal, so a listener reads the clicked member.
        if (lista_.moveTo(i.row()))
            emit escolhido();
    });
}

QString BuscaSocios::campo() const
{
    for (int i = 0; i < 3; ++i)
        if (campos_[std::size_t(i)]->isChecked())
            return QString::fromLatin1(campos[i].campo);
    return QStringLiteral("nome");
}

void BuscaSocios::escolheCampo(int i)
{
    dica_.setText(QString::fromUtf8(campos[i].dica));
    if (lista_.isActive())
        lista_.setIndexFieldNames(QString::fromLatin1(campos[i].campo));
}

void BuscaSocios::localiza(const QString &texto)
{
    // Empty text is ignored for the registration number only; for name and CPF it still goes to
    // locate.
    if (!lista_.isActive() || (texto.isEmpty() && campo() == QLatin1String("matricula")))
        return;
    // Case counts and a beginning is enough: "Mar" finds "Maria", "mar" does not.
    lista_.locate(campo(), texto, {false, true});
}

void BuscaSocios::localizaId(qulonglong id)
{
    if (lista_.isActive())
        lista_.locate(QStringLiteral("id"), id);
}

bool BuscaSocios::eventFilter(QObject *o, QEvent *e)
{
    // Waits for the release because the view moves its current index on the press. The event is
    // passed on either way.
    if (o == &grade_ && e->type() == QEvent::KeyRelease) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (teclaDeNavegacao(k->key()) && grade_.currentIndex().isValid() && lista_.moveTo(grade_.currentIndex().row()))
            emit escolhido();
    }
    return QObject::eventFilter(o, e);
}

} // namespace qrv::members
