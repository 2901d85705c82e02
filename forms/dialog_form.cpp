// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_form.h"

#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "forms/dialog_application.h"
#include "forms/dialog_internal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace zpchj::forms {

namespace {

Form::ShownHook &nextShownHook()
{
    static Form::ShownHook hook;
    return hook;
}

}  // namespace

// ---------------------------------------------------------------- ControlName

ControlName ControlName::parse(const QString &fullName)
{
    static const QRegularExpression element(QStringLiteral("^\\s*(.*\\S)\\s*\\(\\s*(-?\\d+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch m = element.match(fullName);
    if (m.hasMatch()) {
        bool ok = false;
        const int index = m.captured(2).toInt(&ok);
        if (ok)
            return ControlName(m.captured(1), index);
    }
    return ControlName(fullName.trimmed());
}

QString ControlName::fullName() const
{
    return index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
}

// ---------------------------------------------------------------- FormPrivate

void FormPrivate::focusIn(Control *control, Qt::FocusReason)
{
    if (focus == control)
        return;
    if (Control *previous = focus) {
        // The window system skipped the focus-out (the window was not
        // active while the focus moved); the rule runs now, first.
        focus = nullptr;
        ControlEvents::lostFocus(previous);
        if (focus || QApplication::focusWidget() != control->widget())
            return;  // the rule moved the focus elsewhere
    }
    focus = control;
    ControlEvents::gotFocus(control);
}

void FormPrivate::focusOut(Control *control, Qt::FocusReason reason)
{
    // Another window becoming active (a message box, another program) or a
    // drop-down opening does not take the focus from the dialog's control.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (focus != control)
        return;
    focus = nullptr;
    ControlEvents::lostFocus(control);
}

bool FormPrivate::canTakeFocus(const Control *control) const
{
    // The kinds that hold the focus, whatever Tab and the mouse may do with
    // them: a button pressed with the mouse takes the focus before its click.
    switch (control->kind()) {
    case Control::Kind::TextBox:
    case Control::Kind::CheckBox:
    case Control::Kind::OptionButton:
    case Control::Kind::ComboBox:
    case Control::Kind::ListBox:
    case Control::Kind::CommandButton: break;
    default: return false;
    }
    const QWidget *w = control->widget();
    return w->isEnabled() && w->isVisibleTo(window);
}

void FormPrivate::commitFocusTo(Control *control)
{
    if (focus == control || !canTakeFocus(control))
        return;
    const bool active = window->isActiveWindow();
    control->widget()->setFocus(Qt::OtherFocusReason);
    if (focus == control)
        return;
    if (!active || QApplication::focusWidget() == control->widget()) {
        // No focus events came (window not active): run them here, in order.
        if (Control *previous = focus) {
            focus = nullptr;
            ControlEvents::lostFocus(previous);
            if (focus)
                return;
        }
        focus = control;
        ControlEvents::gotFocus(control);
    }
}

void FormPrivate::userClick(Control *control)
{
    commitFocusTo(control);
    ControlEvents::clickFromCode(control);
}

void FormPrivate::runUnload()
{
    if (unloading || unloaded)
        return;
    unloading = true;
    Control::run(q->m_unload);
    unloading = false;
    unloaded = true;
}

void FormPrivate::shownOrResized()
{
    shown = true;
    if (!resizeRan) {
        resizeRan = true;
        Control::run(q->m_resize);
    }
}

void FormPrivate::resized()
{
    if (sizable) {
        q->m_clientWidth = pixelsToTwipsX(window->width());
        q->m_clientHeight = pixelsToTwipsY(window->height());
    }
    if (resizeRan)
        Control::run(q->m_resize);
}

void FormPrivate::activated()
{
    if (!open || !shown || unloaded || active)
        return;
    if (wasActivated && q->m_activation != Form::Activation::EveryTime)
        return;
    wasActivated = true;
    active = true;
    Control::run(q->m_activate);
}

void FormPrivate::deactivated()
{
    active = false;
}

void FormPrivate::afterShown()
{
    if (destroying || !open || unloaded)
        return;
    activated();
    Form::ShownHook hook = std::move(nextShownHook());
    nextShownHook() = nullptr;
    if (hook && open && !unloaded)
        Control::run([&] { hook(*q); });
}

void FormPrivate::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    flags |= sizable ? Qt::WindowMaximizeButtonHint : Qt::MSWindowsFixedSizeDialogHint;
    if (staysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (window->windowFlags() == flags)
        return;
    const bool wasVisible = window->isVisible();
    const QPoint at = window->pos();
    window->setWindowFlags(flags);
    window->move(at);
    if (wasVisible)
        window->show();
}

void FormPrivate::defaultPosition()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    const int x = area.x() + (area.width() - size.width()) / 2;
    const int y = area.y() + (area.height() - size.height()) / 2;
    window->move(left ? twipsToPixelsX(*left) : x, top ? twipsToPixelsY(*top) : y);
}

// ---------------------------------------------------------------- Form

Form::Form(const QString &name) : m_name(name)
{
    ensureDialogApplication();
    d = std::make_unique<FormPrivate>(this);
    d->window = new FormWindow(d.get());
    d->window->setObjectName(name);
    d->applyWindowFlags();
    d->window->setSizeGripEnabled(false);
    m_backColor = systemColor(kSystemColorInactiveCaptionText);
    setBackColor(m_backColor);
    setClientSize(4800, 3600);
}

Form::~Form()
{
    d->destroying = true;
    delete d->window;
    d->window = nullptr;
    d->controls.clear();
}

QWidget *Form::widget() const
{
    return d->window;
}

QString Form::caption() const
{
    return d->window->windowTitle();
}

void Form::setCaption(const QString &caption)
{
    d->window->setWindowTitle(caption);
}

void Form::setClientSize(double widthTwips, double heightTwips)
{
    m_clientWidth = widthTwips;
    m_clientHeight = heightTwips;
    if (d->sizable)
        d->window->resize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
    else
        d->window->setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
    if (!d->shown)
        d->defaultPosition();
}

void Form::setSizable(double minWidthTwips, double minHeightTwips)
{
    d->sizable = true;
    d->window->setMinimumSize(twipsToPixelsX(minWidthTwips), twipsToPixelsY(minHeightTwips));
    d->window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    d->window->setSizeGripEnabled(true);
    d->applyWindowFlags();
}

bool Form::sizable() const
{
    return d->sizable;
}

double Form::width() const
{
    return pixelsToTwipsX(d->window->frameGeometry().width());
}

double Form::height() const
{
    return pixelsToTwipsY(d->window->frameGeometry().height());
}

double Form::left() const
{
    const int x = d->window->pos().x();
    return d->left && twipsToPixelsX(*d->left) == x ? *d->left : pixelsToTwipsX(x);
}

double Form::top() const
{
    const int y = d->window->pos().y();
    return d->top && twipsToPixelsY(*d->top) == y ? *d->top : pixelsToTwipsY(y);
}

void Form::setLeft(double left)
{
    d->left = left;
    d->window->move(twipsToPixelsX(left), d->window->pos().y());
}

void Form::setTop(double top)
{
    d->top = top;
    d->window->move(d->window->pos().x(), twipsToPixelsY(top));
}

void Form::setStaysOnTop(bool onTop)
{
    d->staysOnTop = onTop;
    d->applyWindowFlags();
}

bool Form::staysOnTop() const
{
    return d->staysOnTop;
}

void Form::setBackColor(Rgb rgb)
{
    m_backColor = rgb;
    QPalette p = d->window->palette();
    p.setColor(QPalette::Window, toQColor(rgb));
    d->window->setPalette(p);
    d->window->setAutoFillBackground(true);
    for (const auto &c : d->controls) {
        if (!c->m_ownBackColor) {
            c->m_backColor = rgb;
            c->applyColors();
        }
    }
}

void Form::setFont(const QString &face, double pointSize, bool bold, bool italic)
{
    d->hasFont = true;
    d->fontFace = face;
    d->fontSize = pointSize;
    d->fontBold = bold;
    d->fontItalic = italic;
    d->window->setFont(fonts::widgetFont(face, pointSize, bold, italic));
    for (const auto &c : d->controls)
        if (!c->m_ownFont)
            c->applyFont();
}

template <class T> T *Form::create(Control::Kind kind, const ControlName &name, Control *container)
{
    const QString full = name.fullName();
    if (name.name.isEmpty())
        throw RuntimeError(errors::kInvalidArgument, "a control needs a name");
    if (d->byName.contains(full))
        throw RuntimeError(errors::kInvalidArgument, "control name already in use: " + full.toStdString());
    if (container
        && (&container->form() != this
            || (container->kind() != Control::Kind::Frame && container->kind() != Control::Kind::PictureBox)))
        throw RuntimeError(errors::kInvalidArgument,
                           "a control's container must be a frame or picture box of the same form: "
                               + full.toStdString());
    std::unique_ptr<T> owned(new T(kind, *this, name.name, name.index, container));
    T *control = owned.get();
    d->controls.push_back(std::move(owned));
    d->byName.insert(full, control);
    control->attach(createControlWidget(control, container ? container->widget() : d->window));
    return control;
}

TextBox *Form::addTextBox(const ControlName &name, const TwipsRect &rect, Control *container)
{
    TextBox *c = create<TextBox>(Control::Kind::TextBox, name, container);
    c->setGeometry(rect);
    c->setMaxLength(0);
    return c;
}

Label *Form::addLabel(const ControlName &name, const TwipsRect &rect, Control *container)
{
    Label *c = create<Label>(Control::Kind::Label, name, container);
    c->setGeometry(rect);
    return c;
}

CheckBox *Form::addCheckBox(const ControlName &name, const TwipsRect &rect, Control *container)
{
    CheckBox *c = create<CheckBox>(Control::Kind::CheckBox, name, container);
    c->setGeometry(rect);
    return c;
}

OptionButton *Form::addOptionButton(const ControlName &name, const TwipsRect &rect, Control *container)
{
    OptionButton *c = create<OptionButton>(Control::Kind::OptionButton, name, container);
    c->setGeometry(rect);
    return c;
}

ComboBox *Form::addComboBox(const ControlName &name, const TwipsRect &rect, Control *container)
{
    ComboBox *c = create<ComboBox>(Control::Kind::ComboBox, name, container);
    c->setGeometry(rect);
    return c;
}

ListBox *Form::addListBox(const ControlName &name, const TwipsRect &rect, Control *container)
{
    ListBox *c = create<ListBox>(Control::Kind::ListBox, name, container);
    c->setGeometry(rect);
    return c;
}

Frame *Form::addFrame(const ControlName &name, const TwipsRect &rect, Control *container)
{
    Frame *c = create<Frame>(Control::Kind::Frame, name, container);
    c->setGeometry(rect);
    return c;
}

PictureBox *Form::addPictureBox(const ControlName &name, const TwipsRect &rect, Control *container)
{
    PictureBox *c = create<PictureBox>(Control::Kind::PictureBox, name, container);
    c->setGeometry(rect);
    return c;
}

Image *Form::addImage(const ControlName &name, const TwipsRect &rect, Control *container)
{
    Image *c = create<Image>(Control::Kind::Image, name, container);
    c->setGeometry(rect);
    return c;
}

PictureView *Form::addPictureView(const ControlName &name, const TwipsRect &rect, Control *container)
{
    PictureView *c = create<PictureView>(Control::Kind::PictureView, name, container);
    c->setGeometry(rect);
    return c;
}

Shape *Form::addShape(const ControlName &name, const TwipsRect &rect, Control *container)
{
    Shape *c = create<Shape>(Control::Kind::Shape, name, container);
    c->setGeometry(rect);
    return c;
}

LineControl *Form::addLine(const ControlName &name, const TwipsLine &ends, Control *container)
{
    LineControl *c = create<LineControl>(Control::Kind::Line, name, container);
    c->setEnds(ends);
    return c;
}

CommandButton *Form::addCommandButton(const ControlName &name, const TwipsRect &rect, Control *container)
{
    CommandButton *c = create<CommandButton>(Control::Kind::CommandButton, name, container);
    c->setGeometry(rect);
    return c;
}

Control *Form::control(const ControlName &name) const
{
    return d->byName.value(name.fullName(), nullptr);
}

Control *Form::control(const QString &fullName) const
{
    return control(ControlName::parse(fullName));
}

std::vector<Control *> Form::controls() const
{
    std::vector<Control *> all;
    all.reserve(d->controls.size());
    for (const auto &c : d->controls)
        all.push_back(c.get());
    return all;
}

int Form::upperBound(const QString &arrayName) const
{
    int upper = -1;
    for (const auto &c : d->controls)
        if (c->name() == arrayName)
            upper = std::max(upper, c->index());
    return upper;
}

void Form::setTabOrder(const std::vector<Control *> &order)
{
    for (size_t i = 1; i < order.size(); ++i)
        if (order[i - 1] && order[i])
            QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

Control *Form::activeControl() const
{
    return d->focus;
}

CommandButton *Form::defaultButton() const
{
    return d->defaultButton;
}

CommandButton *Form::cancelButton() const
{
    return d->cancelButton;
}

void Form::showModal()
{
    ensureDialogApplication();
    if (d->open)
        return;
    d->open = true;
    d->shown = false;
    d->unloading = false;
    d->unloaded = false;
    d->wasActivated = false;
    d->active = false;
    d->resizeRan = false;
    d->closeRequested = false;
    d->focus = nullptr;

    const QtChineseTexts qtTexts;
    Control::run(m_load);
    if (!d->closeRequested) {
        d->applyWindowFlags();
        QTimer::singleShot(0, d->window, [this] { d->afterShown(); });
        d->window->exec();
    }
    d->runUnload();
    d->window->hide();
    d->open = false;
    d->shown = false;
    d->focus = nullptr;
}

void Form::close()
{
    if (!d->open || d->unloaded)
        return;
    if (d->window->isVisible())
        d->window->done(QDialog::Rejected);
    else
        d->closeRequested = true;
}

bool Form::isOpen() const
{
    return d->open && !d->unloaded;
}

void Form::setNextShownHook(ShownHook hook)
{
    nextShownHook() = std::move(hook);
}

}  // namespace zpchj::forms
