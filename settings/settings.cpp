// SPDX-License-Identifier: Apache-2.0
#include "settings/settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zpchj::settings {

namespace {

const char kFileName[] = "Xshst.jx";

bool isAbsolute(const QByteArray &path)
{
    return path.startsWith('/');
}

// The user's home folder: $HOME when absolute, else the password database.
QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (isAbsolute(home))
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd pw;
    struct passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        return QByteArray(found->pw_dir);
    return QByteArray();
}

// The configuration folder by the XDG rules: an empty or relative
// XDG_CONFIG_HOME is ignored.
QString configFolder()
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (isAbsolute(xdg))
        return QDir::cleanPath(QFile::decodeName(xdg));
    const QByteArray home = homeFolder();
    if (home.isEmpty())
        return QString();
    return QDir::cleanPath(QFile::decodeName(home) + QLatin1String("/.config"));
}

// The system's configuration folders by the XDG rules, most important
// first: the absolute entries of the colon-separated XDG_CONFIG_DIRS (a
// relative entry is ignored), /etc/xdg when it is unset or empty.
QStringList systemConfigFolders()
{
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        return {QStringLiteral("/etc/xdg")};
    QStringList folders;
    for (const QByteArray &entry : dirs.split(':'))
        if (isAbsolute(entry))
            folders.append(QDir::cleanPath(QFile::decodeName(entry)));
    return folders;
}

QString filePathIn(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QLatin1String(kFileName);
}

// Creates folder and its missing parents, each with mode 0700. A folder
// made goes to the owner of the folder it is made in: a run as root with a
// user's home folder (no ~/.config yet) must not leave the user a
// configuration folder they cannot enter.
bool makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    struct stat parent;
    bool parentKnown = false;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        if (::mkdir(part.constData(), 0700) == 0) {
            if (parentKnown && (parent.st_uid != ::geteuid() || parent.st_gid != ::getegid()))
                (void)!::lchown(part.constData(), parent.st_uid, parent.st_gid);  // best effort
        } else if (errno != EEXIST) {
            return false;
        }
        parentKnown = ::stat(part.constData(), &parent) == 0;
    }
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

thread_local std::optional<SaveFailure> t_lastSaveFailure;

thread_local SettingsEnvironment t_environment;

// Set while the clerk's own choice of PDF folder is stored, which does not
// make the folder given for the run.
thread_local bool t_storingChosenFolder = false;

WriteStatus recorded(WriteStatus status, const QString &reason)
{
    if (status != WriteStatus::Stored) {
        QString message = reason;
        if (message.isEmpty())
            message = QStringLiteral("设置没有保存");
        t_lastSaveFailure = SaveFailure{status, message};
    }
    return status;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

}  // namespace

QString settingsFilePath()
{
    try {
        const QString folder = configFolder();
        if (folder.isEmpty())
            return QString();
        makeFolder(folder);
        return filePathIn(folder);
    } catch (...) {
        return QString();
    }
}

QString ReadSetting(const QString &section, const QString &key)
{
    try {
        // Reading never creates the folder: an absent folder is an absent file.
        const QString path = filePathIn(configFolder());
        if (!path.isEmpty())
            if (const std::optional<QString> own = findProfileString(path, section, key))
                return trimBlanks(*own);
        // A key the user's own file does not have comes from the desk's
        // settings, the file of the same name in the system's configuration
        // folders, which an administrator keeps (the first folder that has
        // the key wins). It is only ever read. A PDF folder there obeys the
        // rules a stored one does: one that a write would refuse is passed
        // over.
        const bool pdfFolder = QStringView(section).compare(u"pdf", Qt::CaseInsensitive) == 0
            && QStringView(key).compare(u"Dir", Qt::CaseInsensitive) == 0;
        for (const QString &folder : systemConfigFolders()) {
            const std::optional<QString> desk = findProfileString(filePathIn(folder), section, key);
            if (!desk)
                continue;
            const QString value = trimBlanks(*desk);
            if (pdfFolder && !pdfFolderProblem(value).isEmpty())
                continue;
            return value;
        }
        return QString();
    } catch (...) {
        return QString();
    }
}

QString pdfFolderProblem(QStringView value)
{
    QString problem = readBackProblem(value);
    if (problem.isEmpty() && !value.isEmpty() && !value.startsWith(u'/') && value != u"~" && !value.startsWith(u"~/"))
        problem = QStringLiteral("is a relative folder, which would be taken from whatever folder the host runs "
                                 "in; give it from / (or from ~/, the home folder)");
    return problem;
}

WriteStatus writeSettingChecked(const QString &section, const QString &key, const QString &value)
{
    return writeSettings(section, {SettingValue{key, value}});
}

WriteStatus writeSettings(const QString &section, const QList<SettingValue> &values)
{
    QString reason;
    try {
        if (!isWritableSectionName(section))
            return recorded(
                WriteStatus::RefusedName,
                QStringLiteral("the section name \"%1\" would break the settings file's layout").arg(section));
        for (const SettingValue &v : values) {
            if (!isWritableKeyName(v.key))
                return recorded(
                    WriteStatus::RefusedName,
                    QStringLiteral("the key name \"%1\" would break the settings file's layout").arg(v.key));
        }
        // The PDF folder must read back as given, or the PDF goes elsewhere.
        if (QStringView(section).compare(u"pdf", Qt::CaseInsensitive) == 0) {
            for (const SettingValue &v : values) {
                const QString problem = QStringView(v.key).compare(u"Dir", Qt::CaseInsensitive) == 0
                    ? pdfFolderProblem(v.value)
                    : QString();
                if (!problem.isEmpty())
                    return recorded(WriteStatus::RefusedValue,
                                    QStringLiteral("the PDF folder \"%1\" was not stored as [pdf] Dir: it %2")
                                        .arg(v.value, problem));
            }
        }
        const QString path = settingsFilePath();
        const WriteStatus status = recorded(writeProfileStrings(path, section, values, &reason, t_environment.lockWait),
                                            reason);
        if (status == WriteStatus::Stored && !t_storingChosenFolder
            && QStringView(section).compare(u"pdf", Qt::CaseInsensitive) == 0)
            for (const SettingValue &v : values)
                if (QStringView(v.key).compare(u"Dir", Qt::CaseInsensitive) == 0)
                    t_environment.pdfFolderGiven = true;
        return status;
    } catch (...) {
        return recorded(WriteStatus::IoError, reason);
    }
}

SettingsEnvironment &settingsEnvironment()
{
    return t_environment;
}

bool pdfFolderGivenForRun()
{
    return t_environment.pdfFolderGiven;
}

WriteStatus storeChosenPdfFolder(const QString &dir)
{
    t_storingChosenFolder = true;
    const WriteStatus status = writeSettingChecked(QStringLiteral("pdf"), QStringLiteral("Dir"), dir);
    t_storingChosenFolder = false;
    return status;
}

std::optional<SaveFailure> lastSaveFailure()
{
    return t_lastSaveFailure;
}

std::optional<SaveFailure> saveSettings(const QString &section, const QList<SettingValue> &values)
{
    // Every way writeSettings fails is recorded before it returns.
    if (writeSettings(section, values) == WriteStatus::Stored)
        return std::nullopt;
    return t_lastSaveFailure;
}

void clearLastSaveFailure()
{
    t_lastSaveFailure.reset();
}

void WriteSetting(const QString &section, const QString &key, const QString &value)
{
    (void)writeSettingChecked(section, key, value);
}

}  // namespace zpchj::settings
