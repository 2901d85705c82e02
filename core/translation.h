// SPDX-License-Identifier: Apache-2.0
#pragma once
// The messages of a program of the component (zpchj-host) in the user's
// language. The English text in the sources is the message's key; a
// translation file made by Qt's lrelease (.qm) holds the Chinese. A program
// loads the translation of the user's locale once, at the start of main and
// before any thread; everything after asks translate(). Where nothing was
// loaded (the library inside an invoicing program, a locale without a
// translation: C, POSIX, English, ...), every message stays English.
//
// Qt's lupdate finds the calls translate("context", "text") and the marks
// QT_TRANSLATE_NOOP("context", "text") in the sources by their names, so the
// context and the text must be written out as string literals there.

#include <QString>

class QLocale;

namespace zpchj {

// Loads "<name>_<language>.qm" for the user's language from folder (a
// resource path such as ":/i18n"), as QLocale::system() sees it (LC_ALL,
// then LC_MESSAGES, then LANG). Chinese of a region without a translation of
// its own (zh_TW, zh_HK, zh_SG, ...) takes that of the mainland (zh_CN): a
// book-keeper there reads it more easily than English. False when there is
// none; the messages stay English then.
bool loadTranslation(const QString &name, const QString &folder);

// The same for a language the program chooses, whatever the user's locale:
// the print service answers web pages in Chinese.
bool loadTranslation(const QString &name, const QString &folder, const QLocale &language);

// The loaded translation of source in context, with its arguments still to be
// filled in (%1, ...); source itself when there is none.
QString translate(const char *context, const char *source);

}  // namespace zpchj
