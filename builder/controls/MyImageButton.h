// SPDX-License-Identifier: MIT
#pragma once

#include "builder/controls/ControlBase.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class TMyButtonCollection;
class TMyButtonPanel;

// Where a TMyImageButton puts its caption horizontally.
enum class TMyTextLayout
{
    tlCenter = 0,
    tlLeft = 1,
    tlRight = 2,
};

// Where the button's glyph goes, as the class library's speed button names it.
enum class TButtonLayout
{
    blGlyphLeft = 0,
    blGlyphRight = 1,
    blGlyphTop = 2,
    blGlyphBottom = 3,
};

// The class library's pen, as the group box outlines its frame with it.
struct TPen
{
    TColor Color = clBlack;
    int Width = 1;
    Qt::PenStyle Style = Qt::SolidLine;
};

// A button that draws itself completely (shadowed frame, stretched picture, caption that changes
// colour under the pointer, transparent glyph) and can carry the sub-buttons of a side-panel group.
//
// Windows built it on a windowless speed button; Qt has no windowless controls, so it is a
// QWidget of its own, a sibling of the other buttons on their panel.
class TMyImageButton : public QWidget
{
public:
    explicit TMyImageButton(QWidget* parent = nullptr);
    ~TMyImageButton() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);

    TColor EnterColor() const { return m_enterColor; }
    void SetEnterColor(TColor color);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor color);
    TColor LeaveColor() const { return m_leaveColor; }
    // Also makes the new colour the caption's current one.
    void SetLeaveColor(TColor color);
    TColor RectColor() const { return m_rectColor; }
    void SetRectColor(TColor color);
    TMyTextLayout TextLayOut() const { return m_textLayout; }
    void SetTextLayout(TMyTextLayout layout);
    QPixmap BackPic() const { return m_backPic; }
    void SetBackPic(const QPixmap& picture);
    QPixmap MyGlyph() const { return m_myGlyph; }
    void SetMyGlyph(const QPixmap& glyph);
    // The buttons shown below this one while it is its panel's active group; edited, never replaced.
    TMyButtonCollection& SubItems() { return *m_subItems; }
    const TMyButtonCollection& SubItems() const { return *m_subItems; }

    // The caption's colour now: LeaveColor at rest, EnterColor under the pointer.
    TColor CurrentColor() const { return m_currentColor; }
    // The panel that lays this button out as one of its groups; set by the panel's layout.
    TMyButtonPanel* OwnerPanel() const { return m_ownerPanel; }
    void SetOwnerPanel(TMyButtonPanel* panel) { m_ownerPanel = panel; }

    // Activates this button's group on its panel, then fires OnClick. The main window's menu
    // calls it directly, also while the button is hidden.
    void Click();
    // Places and shows the sub-buttons below this one; returns the position below the last plus the gap.
    int ShowControls();
    void HideSubItems();

    // Where the caption's and the glyph's top-left corners go with the current font and properties.
    QPoint TextPosition() const;
    QPoint GlyphPosition() const;

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Windows sent CM_MOUSEENTER and CM_MOUSELEAVE; Qt's enter and leave events serve.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    bool m_flat = false;
    TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
    int m_spacing = 4;
    TColor m_enterColor = clBlack;
    TColor m_backColor = clBlack;
    TColor m_leaveColor = clBlack;
    TColor m_rectColor = clBlack;
    TMyTextLayout m_textLayout = TMyTextLayout::tlCenter;
    QPixmap m_backPic;
    QPixmap m_myGlyph;
    std::unique_ptr<TMyButtonCollection> m_subItems;
    TColor m_currentColor = clBlack;
    QPointer<TMyButtonPanel> m_ownerPanel;
    bool m_pressed = false;
};

// One entry of a button collection: a reference to a button the collection does not own.
class TMyButtonCollectionItem
{
public:
    explicit TMyButtonCollectionItem(TMyButtonCollection* collection) : m_collection(collection) {}
    ~TMyButtonCollectionItem() = default;

    // Null when none is set or the button has been destroyed since: the reference follows the
    // button's lifetime, so a destroyed button is skipped rather than used.
    TMyImageButton* Button() const { return m_button; }
    void SetButton(TMyImageButton* button) { m_button = button; }
    TMyButtonCollection* Collection() const { return m_collection; }

private:
    TMyButtonCollection* m_collection;
    QPointer<TMyImageButton> m_button;
};

// An ordered list of button references, owned by the button or panel that created it.
class TMyButtonCollection
{
public:
    explicit TMyButtonCollection(QWidget* owner) : m_owner(owner) {}

    int Count() const { return int(m_items.size()); }
    TMyButtonCollectionItem* GetItem(int index) const { return m_items.at(std::size_t(index)).get(); }
    // Copies the given item's button reference into the item at `index`.
    void SetItem(int index, const TMyButtonCollectionItem* item);
    // Appends a new, empty item.
    TMyButtonCollectionItem* Add();
    void Delete(int index);
    QWidget* Owner() const { return m_owner; }
    QWidget* GetOwner() const { return m_owner; }
    // Called when the list changed: the owner repaints at once.
    void Update(TMyButtonCollectionItem* item);

private:
    QWidget* m_owner;
    std::vector<std::unique_ptr<TMyButtonCollectionItem>> m_items;
};

// The side panel's accordion: group buttons in a column, the active group's sub-buttons directly
// below it, laid out again at every paint.
class TMyButtonPanel : public PanelBase
{
public:
    explicit TMyButtonPanel(QWidget* parent = nullptr);
    ~TMyButtonPanel() override;

    TMyButtonCollection& Items() { return *m_items; }
    const TMyButtonCollection& Items() const { return *m_items; }
    TMyImageButton* ActiveButton() const { return m_activeButton; }
    // Only stores the reference; the layout follows at the next paint.
    void SetActiveButton(TMyImageButton* button) { m_activeButton = button; }

    // Lays out all group buttons. Setting what is already set changes nothing, so a paint over an
    // unchanged arrangement schedules no further paint.
    void ShowControls();

protected:
    // Windows laid the buttons out in PaintWindow; Qt's paint event of the panel does it here.
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<TMyButtonCollection> m_items;
    QPointer<TMyImageButton> m_activeButton;
};

// A panel that acts as its window's title bar when allowed (drag to move, double-click to
// maximise or restore), with a stretched picture that can change under the pointer and a frame.
class TMyWindowBar : public PanelBase
{
public:
    explicit TMyWindowBar(QWidget* parent = nullptr);

    QPixmap IconEnter() const { return m_iconEnter; }
    void SetIconEnter(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap& picture);
    QPixmap IconLeave() const { return m_iconLeave; }
    void SetIconLeave(const QPixmap& picture);
    bool CanMove() const { return m_canMove; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    // clWhite means no frame. Not repainted here: the new colour shows at the next paint.
    TColor RectColor() const { return m_rectColor; }
    void SetRectColor(TColor color) { m_rectColor = color; }

protected:
    void Paint(QPainter& painter) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Asks the window manager to move the parent's window; tests record the request instead.
    virtual bool StartParentMove() { return StartParentWindowMove(this); }

private:
    QPixmap m_iconEnter;
    QPixmap m_picture;
    QPixmap m_iconLeave;
    bool m_canMove = false;
    TColor m_rectColor = clBlack;
    ParentWindowDrag m_drag;
};

// An image that swaps its picture under the pointer and, when allowed, drags its parent window.
class TMyWindowIcon : public ImageBase
{
public:
    explicit TMyWindowIcon(QWidget* parent = nullptr);

    QPixmap IconEnter() const { return m_iconEnter; }
    void SetIconEnter(const QPixmap& picture);
    QPixmap IconLeave() const { return m_iconLeave; }
    void SetIconLeave(const QPixmap& picture);
    bool CanMove() const { return m_canMove; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    virtual bool StartParentMove() { return StartParentWindowMove(this); }

private:
    QPixmap m_iconEnter;
    QPixmap m_iconLeave;
    bool m_canMove = false;
    ParentWindowDrag m_drag;
};

// A panel drawn as a flat group box whose frame uses a pen of the user's choice.
class TMyGroupBox : public PanelBase
{
public:
    explicit TMyGroupBox(QWidget* parent = nullptr);

    TPen RectPen() const { return m_rectPen; }
    void SetRectPen(const TPen& pen);

protected:
    void Paint(QPainter& painter) override;

private:
    TPen m_rectPen;
};
