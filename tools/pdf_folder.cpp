// SPDX-License-Identifier: Apache-2.0
#include "tools/pdf_folder.h"

#include "core/translation.h"
#include "settings/settings.h"

#include <QDir>
#include <QTextStream>

#include <optional>

namespace zpchj::tools {

bool storePdfFolder(const QString &folder, QTextStream &err)
{
    const QString dir = QDir(folder).absolutePath();
    // A folder the settings file would give back otherwise is refused before
    // it is made: the PDF would land in another folder.
    const QString problem = settings::pdfFolderProblem(dir);
    if (!problem.isEmpty()) {
        err << translate("zpchj-host", "zpchj-host: the PDF folder \"%1\" cannot be used: it %2").arg(dir, problem)
            << '\n';
        return false;
    }
    if (!QDir().mkpath(dir)) {
        err << translate("zpchj-host", "zpchj-host: cannot create the PDF folder \"%1\"").arg(dir) << '\n';
        return false;
    }
    if (settings::writeSettingChecked(QStringLiteral("pdf"), QStringLiteral("Dir"), dir)
        != settings::WriteStatus::Stored) {
        const std::optional<settings::SaveFailure> failure = settings::lastSaveFailure();
        err << translate("zpchj-host", "zpchj-host: cannot store the PDF folder in the settings: %1")
                   .arg(failure ? failure->message : QString())
            << '\n';
        return false;
    }
    return true;
}

}  // namespace zpchj::tools
