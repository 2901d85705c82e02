// SPDX-License-Identifier: Apache-2.0
#pragma once
// The controls a dialog is built from. Every control is created by its Form
// (see dialog_form.h), which owns it; a control is named by its own name,
// alone ("Tskr") or as element of a control array ("L" index 3, written
// "L(3)"), and that full name is also the Qt objectName of its widget, so a
// test finds it with findChild<QWidget *>("L(3)").
//
// Properties mean what they mean in the dialogs' own definitions:
// - geometry is in twips relative to the container (form, frame or picture
//   box); a property reads back exactly the twips it was given;
// - visible() is the control's own flag: a control inside a hidden frame, or
//   on a dialog that is not on screen yet, is visible when its own flag is
//   set (QWidget::isHidden() negated, not isVisible());
// - every caption, text, list entry and tool tip is shown as plain text, never
//   as rich text or with '&' mnemonics: "<b>x</b>" shows exactly those
//   characters;
// - no control holds or shows a directional formatting character (U+202A..
//   U+202E, U+2066..U+2069, U+200E, U+200F, U+061C): they are left out of
//   every text set from code or typed, so that a name never shows in another
//   order than its characters run (and print). text() and caption() read
//   back the text as shown.
//
// Events are std::function handlers set with on...(); setting one replaces
// the previous. A handler runs on the dialog's thread inside the event loop.
// An exception escaping a handler is swallowed by the toolkit (a failing step
// of an event handler is skipped), it never reaches Qt or the host.
//
// Focus events follow the focus between the dialog's own controls:
// lostFocus of the control that had the focus always runs before gotFocus of
// the next one and before the click handler of a button, whether the button
// is pressed with the mouse, with Space, with Enter (default button) or with
// Esc (cancel button). Focus leaving because another window became active (a
// message box, another application) runs no focus event.

#include "forms/dialog_geometry.h"
#include "forms/dialog_keys.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QPixmap;

namespace zpchj::forms {

class Form;
class FormPrivate;

using Handler = std::function<void()>;
// keyCode: classic virtual-key code (keys::kReturn = 13 ...); shift: kShiftMask...
using KeyHandler = std::function<void(int keyCode, int shift)>;
// button: kLeftButton... (0 for a move with no button held); x, y: the pointer
// in twips from the control's top-left corner.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// Horizontal alignment of a text box's or label's text.
enum class Alignment { Left, Right, Center };

class Control {
public:
    enum class Kind {
        TextBox,
        Label,
        CheckBox,
        OptionButton,
        ComboBox,
        ListBox,
        Frame,
        PictureBox,
        Image,
        PictureView,
        Shape,
        Line,
        CommandButton,
    };

    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    Kind kind() const { return m_kind; }
    // "L" for L(3), "Tskr" for Tskr.
    const QString &name() const { return m_name; }
    // The index in its control array, -1 when the control is not in one.
    int index() const { return m_index; }
    // "L(3)", or "Tskr"; also the widget's objectName.
    QString fullName() const;
    Form &form() const { return *m_form; }
    // The frame or picture box holding the control; nullptr for the form.
    Control *container() const { return m_container; }
    // The Qt widget, for tests and for the few direct platform needs.
    QWidget *widget() const { return m_widget; }

    // The control's own visibility flag (see the header comment).
    bool visible() const;
    void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);

    // Geometry in twips relative to the container. For a line these are its
    // bounding box (read only; use LineControl's end points).
    double left() const { return m_geometry.left; }
    double top() const { return m_geometry.top; }
    double width() const { return m_geometry.width; }
    double height() const { return m_geometry.height; }
    TwipsRect geometry() const { return m_geometry; }
    virtual void setGeometry(const TwipsRect &rect);
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);

    // Text colour and background colour, 0xRRGGBB. A control starts with the
    // form's background (BackColor of the form) and black text.
    Rgb foreColor() const { return m_foreColor; }
    virtual void setForeColor(Rgb rgb);
    Rgb backColor() const { return m_backColor; }
    virtual void setBackColor(Rgb rgb);

    // The control's font by the layouts' face name ("宋体", "楷体_GB2312") and
    // size in points, through the typeface mapping. A control whose font is
    // never set takes the form's font.
    void setFont(const QString &face, double pointSize, bool bold = false, bool italic = false);
    bool hasOwnFont() const { return m_ownFont; }

    // Tool tip shown when the pointer rests on the control, as plain text;
    // empty for none.
    QString toolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &text);

    // Moves the focus here (focus events run as for a user's move).
    void setFocus();
    // Whether this control holds the dialog's focus.
    bool hasFocus() const;

    // Stacking among the siblings in the same container.
    void bringToFront();
    void sendToBack();

    // Click and double-click handlers (text boxes, labels, buttons, check
    // boxes, option buttons, drop-down and list boxes, images, picture boxes).
    void onClick(Handler handler) { m_click = std::move(handler); }
    void onDblClick(Handler handler) { m_dblClick = std::move(handler); }
    void onGotFocus(Handler handler) { m_gotFocus = std::move(handler); }
    void onLostFocus(Handler handler) { m_lostFocus = std::move(handler); }
    void onKeyDown(KeyHandler handler) { m_keyDown = std::move(handler); }
    void onKeyUp(KeyHandler handler) { m_keyUp = std::move(handler); }
    void onMouseDown(MouseHandler handler) { m_mouseDown = std::move(handler); }
    void onMouseMove(MouseHandler handler) { m_mouseMove = std::move(handler); }
    void onMouseUp(MouseHandler handler) { m_mouseUp = std::move(handler); }

protected:
    Control(Kind kind, Form &form, const QString &name, int index, Control *container);
    // Called once by the form right after construction.
    void attach(QWidget *widget);
    virtual void applyColors();
    void applyFont();
    // Runs a handler with every exception swallowed.
    static void run(const Handler &handler);
    FormPrivate *formPrivate() const;

private:
    friend class Form;
    friend class FormPrivate;
    friend class ControlEvents;

    Kind m_kind;
    Form *m_form;
    QString m_name;
    int m_index;
    Control *m_container;
    QWidget *m_widget = nullptr;
    Rgb m_foreColor = kBlack;
    Rgb m_backColor = 0xFFFFFF;
    bool m_ownBackColor = false;
    bool m_visible = true;
    bool m_ownFont = false;
    QString m_fontFace;
    double m_fontSize = 0;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    QString m_toolTip;

protected:
    TwipsRect m_geometry;
    Handler m_click, m_dblClick, m_gotFocus, m_lostFocus;
    KeyHandler m_keyDown, m_keyUp;
    MouseHandler m_mouseDown, m_mouseMove, m_mouseUp;
};

// A single-line text box. setText() from code behaves as typing: the text is
// cut to maxLength() and the change handler runs (only when the text actually
// changes, as for a keystroke). A change handler may write other boxes'
// texts, whose change handlers then run in turn. The caret or selection that
// a got-focus handler sets stands after a mouse click into the box as after
// Tab (the click's own caret placement does not override it).
class TextBox : public Control {
public:
    QString text() const;
    void setText(const QString &text);
    // At most this many characters (code points: 𠀀 is one, though two
    // 16-bit units), typed or set; 0 for no limit. A cut never falls inside
    // a character.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    // A locked box takes no typing (the program can still set its text).
    bool locked() const;
    void setLocked(bool locked);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    // Without a border the box is drawn flat in its background colour, and
    // while it is not being edited its text fills the box to its edges, with
    // no inner margin.
    void setBorder(bool border);

    // Caret and selection, in characters from the start of the text.
    int selStart() const;
    void setSelStart(int start);  // moves the caret, selects nothing
    int selLength() const;
    void setSelLength(int length);  // selects from selStart()
    QString selText() const;

    void onChange(Handler handler) { m_change = std::move(handler); }

private:
    friend class Form;
    friend class ControlEvents;
    using Control::Control;
    void applyColors() override;
    int m_maxLength = 0;
    Alignment m_alignment = Alignment::Left;
    Handler m_change;
};

// A label: one caption, word-wrapped inside its box, plain text.
class Label : public Control {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    // A transparent label shows what lies behind it instead of its BackColor.
    void setTransparent(bool transparent);

private:
    friend class Form;
    using Control::Control;
    void applyColors() override;
    QString m_caption;
    Alignment m_alignment = Alignment::Left;
    bool m_transparent = false;
};

// A check box: value() 0 unchecked, 1 checked. The user's click toggles it and
// runs the click handler; setValue() from code runs the click handler too
// when the value changes (also while disabled).
class CheckBox : public Control {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int value() const;
    void setValue(int value);

private:
    friend class Form;
    friend class ControlEvents;
    using Control::Control;
    QString m_caption;
};

// An option button. Option buttons in the same container form one group: at
// most one of them is selected. Selecting one, by the user or by setValue(true)
// from code, runs its click handler.
class OptionButton : public Control {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool value() const;
    void setValue(bool value);

private:
    friend class Form;
    friend class ControlEvents;
    using Control::Control;
    QString m_caption;
};

// A drop-down list that allows selection only (no free text).
// listIndex() is -1 when nothing is selected. The click handler runs whenever
// the selection changes, by the user or from code.
class ComboBox : public Control {
public:
    void addItem(const QString &item);
    void clear();
    int listCount() const;
    QString list(int index) const;  // empty outside the list
    QStringList items() const;
    int listIndex() const;
    // An index outside 0 .. listCount() - 1 selects nothing.
    void setListIndex(int index);
    // The selected entry's text, empty when nothing is selected.
    QString text() const;
    // Selects the entry whose text is exactly this (letter case counts), or
    // nothing when there is none.
    void setText(const QString &text);
    // The tip of one entry, shown while the pointer rests on it in the open
    // list, as typed; empty outside the list.
    void setItemToolTip(int index, const QString &tip);
    QString itemToolTip(int index) const;
    // A warning mark (the style's warning icon) before one entry, in the
    // list and in the closed box while it is selected; the entry's text
    // stays as it is.
    void setItemMarked(int index, bool marked);
    bool itemMarked(int index) const;

private:
    friend class Form;
    friend class ControlEvents;
    using Control::Control;
};

// A list box. Mouse handlers get the pointer in twips from the box's top-left
// corner; mouse-move runs while the pointer moves over the box, with or without
// a button held. The mouse-down handler runs after the box has selected the
// item under the pointer, unless setSelectsUnderPointer(false).
class ListBox : public Control {
public:
    // Whether a press or a drag with a button held selects the item under the
    // pointer by the box's own row heights (the default). Off, the mouse
    // selects nothing by itself: only the program does, such as mouse
    // handlers that pick the item by a rule of their own.
    bool selectsUnderPointer() const { return m_selectsUnderPointer; }
    void setSelectsUnderPointer(bool selects) { m_selectsUnderPointer = selects; }
    void addItem(const QString &item);
    void clear();
    int listCount() const;
    QString list(int index) const;  // empty outside the list
    QStringList items() const;
    int listIndex() const;
    void setListIndex(int index);  // -1 or out of range: nothing selected
    QString text() const;          // the selected item, empty when none

private:
    friend class Form;
    friend class ControlEvents;
    using Control::Control;
    bool m_selectsUnderPointer = true;
};

// A frame with a caption in its border; a container for other controls.
class Frame : public Control {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

private:
    friend class Form;
    using Control::Control;
    QString m_caption;
};

// A picture box: a plain area in its BackColor, without border unless set;
// also a container.
class PictureBox : public Control {
public:
    void setBorder(bool border);

private:
    friend class Form;
    using Control::Control;
};

// A picture, stretched to the control's size.
class Image : public Control {
public:
    void setPicture(const QPixmap &picture);
    bool hasPicture() const;

private:
    friend class Form;
    using Control::Control;
};

// A picture shown at its own size (in the screen's device-independent
// pixels) in an area that scrolls when the picture is larger than the area,
// and is centred in it when smaller: a page to read at the zoom the program
// chooses. The program also zooms: the wheel with Ctrl held over the view,
// and Ctrl with + or − (= counts as +), or + or − alone, anywhere in the
// window (unless a text box with the focus takes them as typing), run the
// zoom handler with +1 for a step in and −1 for a step out, instead of
// scrolling. It takes no focus.
class PictureView : public Control {
public:
    void setPicture(const QPixmap &picture);
    bool hasPicture() const;
    // The picture's size in pixels, as shown.
    int pictureWidth() const;
    int pictureHeight() const;
    // The part of the area a picture is seen in, in pixels: the area less
    // its frame and the room of both scroll bars, so that a picture fitted
    // to it is seen whole whether scroll bars show or not.
    int viewportWidth() const;
    int viewportHeight() const;
    // The point of the picture at the top-left corner of what is seen, in
    // pixels; setting it scrolls there, as far as the picture goes.
    int scrollX() const;
    int scrollY() const;
    void scrollTo(int x, int y);

    using ZoomHandler = std::function<void(int steps)>;
    void onZoom(ZoomHandler handler) { m_zoom = std::move(handler); }

private:
    friend class Form;
    friend class ControlEvents;
    using Control::Control;
    ZoomHandler m_zoom;
};

// A drawn shape: outline in borderColor(); optionally filled.
class Shape : public Control {
public:
    enum class Kind { Rectangle, Square, Oval, Circle, RoundedRectangle, RoundedSquare };
    enum class Fill { Transparent, Solid, DiagonalCross };

    Kind shape() const { return m_shape; }
    void setShape(Kind shape);
    Rgb borderColor() const { return m_borderColor; }
    void setBorderColor(Rgb rgb);
    // DiagonalCross: a hatch of crossing diagonal lines in fillColor() over
    // the background (transparent unless setFillBackground()).
    void setFill(Fill fill, Rgb fillColor = kBlack);
    Fill fill() const { return m_fill; }
    Rgb fillColor() const { return m_fillColor; }
    // Paints the inside in BackColor under the fill (opaque back style).
    void setOpaque(bool opaque);
    bool opaque() const { return m_opaque; }

private:
    friend class Form;
    using Control::Control;
    Kind m_shape = Kind::Rectangle;
    Rgb m_borderColor = kBlack;
    Fill m_fill = Fill::Transparent;
    Rgb m_fillColor = kBlack;
    bool m_opaque = false;
};

// A straight line between two points, in twips relative to the container.
class LineControl : public Control {
public:
    enum class Style { Solid, Dotted };

    TwipsLine ends() const { return m_ends; }
    void setEnds(const TwipsLine &ends);
    Rgb borderColor() const { return m_borderColor; }
    void setBorderColor(Rgb rgb);
    // Pen width in pixels: 1 or 2.
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    Style style() const { return m_style; }
    void setStyle(Style style);
    void setGeometry(const TwipsRect &rect) override;

private:
    friend class Form;
    using Control::Control;
    void place();
    TwipsLine m_ends;
    Rgb m_borderColor = kBlack;
    int m_borderWidth = 1;
    Style m_style = Style::Solid;
};

// A push button. The form's default button is pressed by Enter wherever the
// focus is (except on another button, which Enter presses itself), its cancel
// button by Esc. The graphical style paints the button in its BackColor.
class CommandButton : public Control {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isDefault() const;
    void setDefault(bool isDefault);
    bool isCancel() const;
    void setCancel(bool isCancel);
    void setGraphical(bool graphical);
    void setBackColor(Rgb rgb) override;

private:
    friend class Form;
    using Control::Control;
    void applyColors() override;
    QString m_caption;
    bool m_graphical = false;
};

}  // namespace zpchj::forms
