#include "tools/pdf_folder.h"

#include "settings/settings.h"

#include <QDir>
#include <QTextStream>

#include <optional>

namespace zpchj::tools {

bool storePdfFolder(const QString &folder, QTextStream &err)
{
    const QString dir = QDir(folder).absolutePath();
    if (!QDir().mkpath(dir)) {
        err << "zpchj-host: cannot create the PDF folder \"" << dir << "\"\n";
        return false;
    }
    if (settings::writeSettingChecked(QStringLiteral("pdf"), QStringLiteral("Dir"), dir)
        != settings::WriteStatus::Stored) {
        const std::optional<settings::SaveFailure> failure = settings::lastSaveFailure();
        err << "zpchj-host: cannot store the PDF folder in the settings: " << (failure ? failure->message : QString())
            << '\n';
        return false;
    }
    return true;
}

}  // namespace zpchj::tools
