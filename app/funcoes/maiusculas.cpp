/*
 * Turns an edit's text to capitals through a validator that rewrites its input in place and
 * accepts whatever results.
 */
#include "app/funcoes/maiusculas.h"

#include <QLineEdit>
#include <QValidator>

namespace qrv::app {

namespace {

class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// The edit becomes the validator's parent and so deletes it; setValidator alone takes no
// ownership.
void emMaiusculas(QLineEdit *edit) { edit->setValidator(new Maiusculas(edit)); }

} // namespace qrv::app
