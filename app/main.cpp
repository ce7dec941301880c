/*
 * Starts the program: the application object comes first, then message boxes as the prompt, then
 * the machine's settings. Without settings it reports the path it tried and ends with 1; otherwise
 * Programa takes over.
 */
#include "core/machine_settings.h"
#include "gui/message_box_prompt.h"
#include "app/programa.h"
#include "core/prompt.h"
#include "core/registry.h"
#include "gui/safe_application.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    qrv::SafeApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    // Declared before the guard, so the boxes are still there when the guard is destroyed.
    qrv::MessageBoxPrompt boxes;
    qrv::PromptGuard useBoxes(boxes);

    const QString configPath = qrv::MachineSettings::configFilePath();
    const auto settings = qrv::MachineSettings::load(configPath);
    if (!settings) {
        qrv::prompt().message(QStringLiteral("Arquivo de configuração não encontrado: %1").arg(configPath));
        return 1;
    }
    qrv::Registry registry;
    qrv::app::Programa programa(*settings, registry);
    return programa.run(app);
}
