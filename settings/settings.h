// SPDX-License-Identifier: Apache-2.0
#pragma once
// The settings file "Xshst.jx": one section per dialog ("zhpdy" for the cheque
// dialog, "fpqddy" for the sales-list dialog), read key by key while a dialog
// opens and written while it closes, all its keys in one write
// (WriteSettings). Every value is a text, numbers included.
//
// Where: "Xshst.jx" in the user's configuration folder, $XDG_CONFIG_HOME when
// that is set to an absolute path, else ~/.config. Desk-wide defaults: a key
// the user's file does not have at all is read from "Xshst.jx" in the
// system's configuration folders ($XDG_CONFIG_DIRS, absolute entries only, the
// first that has the key winning; /etc/xdg when unset or empty), which is
// never written. A key the user's file has wins, even with an empty value: a
// dialog's first closing stores every key of its section, so from then on the
// user's own choices stand. Encoding: UTF-8 for what
// is written; lines carried over from a Windows system in GB18030 are read as
// such and left as they are until a write sets their key. See
// settings/profile_file.h for the file's layout and for how writes keep the
// file whole.
//
// No function throws; each opens and closes the file. A read that fails gives
// the empty text, the same as an absent key. A save that fails loses what it
// was to store and leaves the file as it was; it is never passed off as a
// success: it returns its status, and the calling thread keeps a record of it
// (lastSaveFailure) for whoever reports to the user or the host - the
// automation layer after a dialog has closed, the host driver.

#include "settings/profile_file.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace zpchj::settings {

// The stored value of key in section, blanks removed from both ends and cut to
// at most 1023 bytes of UTF-8 (never inside a character): from the user's file
// when it has the key, else from the desk's file; the empty text when neither
// has it or the files cannot be used. A PDF folder ([pdf] Dir) of the desk's
// file that pdfFolderProblem refuses counts as absent.
QString ReadSetting(const QString &section, const QString &key);

// Stores value under key in section, replacing any earlier value; creates the
// folder, the file, the section and the key as needed. Line breaks in value
// become spaces. A section or key name that would break the file's layout
// (see isWritableSectionName, isWritableKeyName) is refused for that write,
// and so is a PDF folder ("Dir" of section "pdf") that would not read back as
// given or is relative (see pdfFolderProblem): a folder read back otherwise
// would send the PDF somewhere else.
void WriteSetting(const QString &section, const QString &key, const QString &value);

// Why value cannot be the PDF folder ("Dir" of section "pdf"), in words, as
// readBackProblem gives them; empty when it can. Beside what would not read
// back, a relative folder is refused: it would be taken from whatever folder
// the host happens to run in. A folder is absolute ("/srv/票据") or under the
// home folder ("~", "~/票据"); the empty value means the default folder.
QString pdfFolderProblem(QStringView value);

// The PDF folder chosen for this run: true once [pdf] Dir has been stored on
// the calling thread (the host's, as the dialogs') through WriteSetting,
// writeSettingChecked or writeSettings (a host that sets the folder,
// zpchj-host's --pdf-dir, a test), and stays true while the thread lives
// (settingsEnvironment().pdfFolderGiven). Such a run has its folder and is never asked
// where to save a PDF; a desk whose folder only comes from the settings
// file of an earlier run is asked, starting there.
bool pdfFolderGivenForRun();

// Stores dir as [pdf] Dir the way a clerk's choice in the save question is
// remembered: as writeSettingChecked, but it does not make the folder given
// for this run, so that the next print asks again, starting in it.
WriteStatus storeChosenPdfFolder(const QString &dir);

// WriteSetting with its outcome, for callers and tests that look at it.
WriteStatus writeSettingChecked(const QString &section, const QString &key, const QString &value);

// Stores every value of values in section as one write: one lock (waiting at
// most settingsEnvironment().lockWait in all), one replacement of the file, keys in
// the order given. A dialog's closing writes its section this way. All or
// nothing: on failure the file keeps every old value.
WriteStatus writeSettings(const QString &section, const QList<SettingValue> &values);

// A save of settings that did not reach the file.
struct SaveFailure {
    WriteStatus status;
    QString message;  ///< what went wrong, naming the file, in Chinese for the book-keeper
                      // < (a refused name or PDF folder, a host's mistake, in English)
};

// The most recent failed save (WriteSetting, writeSettingChecked,
// WriteSettings) on the calling thread since clearLastSaveFailure, even when
// later saves succeeded; nothing when none failed. Each thread has its own.
std::optional<SaveFailure> lastSaveFailure();

// writeSettings, giving what went wrong when the values did not reach the
// file: nothing when they did. The failure is kept on the thread's record
// (lastSaveFailure) as well.
std::optional<SaveFailure> saveSettings(const QString &section, const QList<SettingValue> &values);

// Forgets the calling thread's failed saves, before a sequence of saves
// whose outcome a caller reports (a dialog's closing).
void clearLastSaveFailure();

// What the calling thread's saves take from their surroundings, replaceable
// for tests as the dialogs' environment is: how long a save waits for
// another writer's lock (kLockWait unless set; tests of a held lock set it
// short). Each thread has its own.
struct SettingsEnvironment {
    std::chrono::milliseconds lockWait = kLockWait;
    // [pdf] Dir was stored on this thread by the host (pdfFolderGivenForRun).
    bool pdfFolderGiven = false;
};

// The calling thread's settings environment.
SettingsEnvironment &settingsEnvironment();

// The full path of the settings file. Creates the configuration folder (mode
// 0700) when it is missing. Empty when no configuration folder can be found
// (no usable XDG_CONFIG_HOME and no home folder).
QString settingsFilePath();

}  // namespace zpchj::settings
