// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the widget tests of both dialogs do with a dialog: open it on a list of
// recording printers, act on it while it is shown, find its controls by name
// and click them as a user would, and work the preview window they open.

#include "forms/dialog_toolkit.h"
#include "print/print_outcome.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace zpchj::testsupport {

// The preview window's controls, as a user works them.
struct PreviewWindow {
    forms::Form &w;
    forms::Control *get(const char *name) const
    {
        forms::Control *c = w.control(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char *name) const
    {
        QWidget *widget = get(name)->widget();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    forms::TextBox *box(const char *name) const { return dynamic_cast<forms::TextBox *>(get(name)); }
    QString caption(const char *name) const { return dynamic_cast<forms::Label *>(get(name))->caption(); }
};

template <class Dialog> class DialogDriver {
public:
    void usePrinters(const QStringList &names) { m_printers = std::make_unique<print::RecordingPrinters>(names); }

    // Opens the dialog, runs whileShown once it is on the screen and active,
    // then closes it with 退出 (Cm3) unless whileShown closed it. Returns after
    // the closing sequence, with the dialog's print outcome in m_outcome.
    void run(const std::function<void(Dialog &)> &whileShown)
    {
        Dialog dialog;
        m_dialog = &dialog;
        forms::Form::setNextShownHook([&](forms::Form &) {
            whileShown(dialog);
            if (dialog.form().isOpen())
                click("Cm3");
        });
        dialog.showModal();
        m_outcome = dialog.outcome();
        m_dialog = nullptr;
    }

    template <class T> T *get(const char *name) const
    {
        T *c = m_dialog->form().template find<T>(forms::ControlName::parse(QString::fromUtf8(name)));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    forms::TextBox *box(const char *name) const { return get<forms::TextBox>(name); }
    forms::Label *label(const char *name) const { return get<forms::Label>(name); }
    forms::Control *control(const char *name) const { return get<forms::Control>(name); }

    // A user's click in the middle of the control.
    void click(const char *name)
    {
        QWidget *w = control(name)->widget();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

    // A way the user closes the shown dialog (退出, Esc, the close box,
    // printing), named for the test's trace.
    struct ClosingWay {
        const char *name;
        std::function<void(Dialog &)> close;
    };

    // Opens the dialog once for each way: before(n) before it opens, with n
    // counting 1, 2, ...; edit(n) while it is shown; then the way closes it,
    // and it must have closed; saved(n) after the closing sequence has run.
    void closeEachWay(const std::vector<ClosingWay> &ways, const std::function<void(int)> &before,
                      const std::function<void(int)> &edit, const std::function<void(int)> &saved)
    {
        int n = 0;
        for (const ClosingWay &way : ways) {
            SCOPED_TRACE(way.name);
            before(++n);
            run([&](Dialog &d) {
                edit(n);
                way.close(d);
                EXPECT_FALSE(d.form().isOpen());
            });
            saved(n);
        }
    }

    // Presses 预览 (Cmyl), with inPreview run on the preview window once it
    // is shown.
    void preview(const std::function<void(forms::Form &)> &inPreview)
    {
        forms::Form::setNextShownHook(inPreview);
        click("Cmyl");
        forms::Form::setNextShownHook(nullptr);
    }
    // Presses 预览 and says whether a preview window opened (it is closed
    // again at once).
    bool previewOpens()
    {
        bool shown = false;
        preview([&](forms::Form &w) {
            shown = true;
            w.close();
        });
        return shown;
    }

protected:
    std::unique_ptr<print::RecordingPrinters> m_printers;
    print::PrintOutcome m_outcome;  // of the dialog run() showed last
    Dialog *m_dialog = nullptr;
};

}  // namespace zpchj::testsupport
