// SPDX-License-Identifier: MIT
#include "builder/controls/MyImageButton.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The gap between consecutive buttons of the side panel, everywhere.
constexpr int ButtonGap = 7;

// Outlines the rectangle (left, top, right, bottom) with right and bottom excluded, as the
// class library's canvas counted them; Qt's outline of a QRect reaches one pixel further.
void OutlineRect(QPainter& painter, int left, int top, int right, int bottom)
{
    // For (0, 0, 100, 50) this draws a 99 by 49 rectangle, so a one-pixel pen covers x 0..99 and y
    // 0..49.
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

// The glyph with every pixel of its bottom-left colour made transparent, as Windows drew a
// bitmap marked transparent.
QImage TransparentGlyph(const QPixmap& glyph)
{
    // After the conversion every pixel has an alpha channel, so writing 0 makes it fully
    // transparent. Each scan line also holds exactly width QRgb values.
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    // The key is read once from the bottom-left pixel. paintEvent calls this only for a non-null
    // glyph, so that pixel exists.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        // Writing through the scan line edits the image in place.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The match includes alpha. After the conversion, opaque pixels carry alpha 255, so
            // only pixels of exactly the key colour become transparent black.
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return image;
}

// Reparents only on a real change: a reparented widget is hidden, and the layout runs at every paint.
void KeepBesideOf(QWidget* sub, QWidget* parent)
{
    if (sub->parentWidget() != parent)
        sub->setParent(parent);
}

void MoveTop(QWidget* widget, int top)
{
    // The x position is kept and only the top changes.
    if (widget->y() != top)
        widget->move(widget->x(), top);
}

} // namespace

// The sub-item list has this button as its owner, so edits to it repaint this button while it is
// visible.
TMyImageButton::TMyImageButton(QWidget* parent)
    : QWidget(parent), m_subItems(std::make_unique<TMyButtonCollection>(this))
{
}

// The collection holds only references to sub-buttons, so destroying it leaves the sub-buttons
// themselves alone.
TMyImageButton::~TMyImageButton() = default;

void TMyImageButton::SetCaption(const QString& caption)
{
    m_caption = caption;
    // update() schedules a paint instead of painting now, so several setter calls in a row are
    // shown by one paint.
    update();
}

void TMyImageButton::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

void TMyImageButton::SetLayout(TButtonLayout layout)
{
    m_layout = layout;
    update();
}

void TMyImageButton::SetSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

void TMyImageButton::SetEnterColor(TColor color)
{
    m_enterColor = color;
    update();
}

void TMyImageButton::SetBackColor(TColor color)
{
    m_backColor = color;
    update();
}

void TMyImageButton::SetLeaveColor(TColor color)
{
    m_leaveColor = color;
    // paintEvent shows the enter-coloured frame whenever the current colour equals the enter
    // colour. So setting this while the pointer is over the button also switches the frame back to
    // RectColor, unless both colours are equal.
    m_currentColor = color;
    update();
}

void TMyImageButton::SetRectColor(TColor color)
{
    m_rectColor = color;
    update();
}

void TMyImageButton::SetTextLayout(TMyTextLayout layout)
{
    m_textLayout = layout;
    update();
}

void TMyImageButton::SetBackPic(const QPixmap& picture)
{
    m_backPic = picture;
    update();
}

void TMyImageButton::SetMyGlyph(const QPixmap& glyph)
{
    m_myGlyph = glyph;
    update();
}

QPoint TMyImageButton::GlyphPosition() const
{
    // Centring leaves 4 pixels for the shadow: a 16-pixel glyph in a 30-pixel button gets y = (30
    // - 16 - 4) / 2 = 5.
    const int glyphY = (height() - m_myGlyph.height() - 4) / 2;
    // Only blGlyphRight moves the glyph; the top and bottom layouts place it like the left one, at
    // x = 1 inside the border. Width 100 with a 16-pixel glyph gives x = 79.
    const int glyphX = m_layout == TButtonLayout::blGlyphRight ? width() - m_myGlyph.width() - 5 : 1;
    return {glyphX, glyphY};
}

QPoint TMyImageButton::TextPosition() const
{
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_caption);
    const int textHeight = metrics.height();
    // C++ division truncates toward zero, as the layout rules ask for a caption wider than the button.
    int textX = (width() - textWidth - 4) / 2;
    const int textY = (height() - textHeight - 4) / 2;
    const QPoint glyph = GlyphPosition();
    const bool glyphRight = m_layout == TButtonLayout::blGlyphRight;
    // The cases trace as follows. With the glyph on the left at x = 1, spacing 4 and width 16,
    // tlLeft gives 21. With the glyph on the right at 79, tlRight with text 40 wide gives 79 - 4 -
    // 40 - 5 = 30.
    switch (m_textLayout) {
    case TMyTextLayout::tlCenter:
        break;
    case TMyTextLayout::tlLeft:
        // With the glyph on the right, the left side is free, so the text starts just inside the
        // border.
        textX = glyphRight ? 1 : glyph.x() + m_spacing + m_myGlyph.width();
        break;
    case TMyTextLayout::tlRight:
        textX = glyphRight ? glyph.x() - m_spacing - textWidth - 5 : width() - textWidth - 5;
        break;
    }
    return {textX, textY};
}

void TMyImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const int w = width();
    const int h = height();

    // A flat button paints no shadow, frame, face or background picture, only its caption and
    // glyph.
    if (!m_flat) {
        // The wide grey outline is drawn first, so the frame and the face paint over its inner
        // part and leave a shadow toward the lower right.
        painter.setPen(QPen(ColorToQColor(clGray), 4));
        painter.setBrush(Qt::NoBrush);
        OutlineRect(painter, 4, 4, w - 4, h - 4);
        // The frame takes EnterColor only while the current colour equals it. If EnterColor equals
        // LeaveColor, the frame shows EnterColor even at rest.
        painter.setPen(QPen(ColorToQColor(m_currentColor == m_enterColor ? m_enterColor : m_rectColor), 1));
        OutlineRect(painter, 0, 0, w - 5, h - 5);
        // A QRect built from two points includes both corners, so the face spans 1..w-7, just
        // inside a frame whose right edge is at w-6.
        const QRect face(QPoint(1, 1), QPoint(w - 7, h - 7));
        painter.fillRect(face, ColorToQColor(m_backColor));
        // Drawing into the face rectangle stretches the picture to fill it. A picture with zero
        // width is skipped.
        if (m_backPic.width() > 0)
            painter.drawPixmap(face, m_backPic);
    }

    // The caption is drawn before the glyph, so a glyph that overlaps the caption covers it.
    const QPoint text = TextPosition();
    painter.setPen(ColorToQColor(m_currentColor));
    // Drawn at a point, so an ampersand stays an ampersand.
    painter.drawText(text.x(), text.y() + QFontMetrics(font()).ascent(), m_caption);

    // The transparent copy is rebuilt at every paint; nothing caches it.
    if (!m_myGlyph.isNull())
        painter.drawImage(GlyphPosition(), TransparentGlyph(m_myGlyph));
}

void TMyImageButton::enterEvent(QEnterEvent*)
{
    m_currentColor = m_enterColor;
    update();
}

void TMyImageButton::leaveEvent(QEvent*)
{
    m_currentColor = m_leaveColor;
    update();
}

void TMyImageButton::mousePressEvent(QMouseEvent* event)
{
    // Every button's press is accepted, so no press reaches the widget underneath.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void TMyImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The release must land inside the button. Pressing, moving off and releasing outside gives no
    // click, and every left release clears the press.
    const bool inside = rect().contains(event->position().toPoint());
    const bool click = m_pressed && inside;
    m_pressed = false;
    if (click)
        Click();
}

void TMyImageButton::Click()
{
    // A button without an owner panel, such as a sub-button, skips this and only fires OnClick. On
    // a panel, the repaint lays the groups out again with this button as the active one.
    if (TMyButtonPanel* panel = m_ownerPanel) {
        panel->SetActiveButton(this);
        // Windows invalidated the panel and updated it at once; repaint() paints it now.
        panel->repaint();
    }
    // OnClick runs after the panel has been laid out, so the handler sees the new arrangement.
    if (OnClick)
        OnClick(this);
}

int TMyImageButton::ShowControls()
{
    // A button at y = 10 and 30 high puts its first sub-button at 10 + 30 + 7 = 47.
    int y = this->y() + height() + ButtonGap;
    for (int i = 0; i < m_subItems->Count(); ++i) {
        TMyImageButton* sub = m_subItems->GetItem(i)->Button();
        if (!sub)
            continue;
        // Sub-buttons belong to no panel, so clicking one fires only its OnClick and leaves the
        // active group as it is.
        sub->SetOwnerPanel(nullptr);
        // Sharing this button's parent puts the sub-buttons in the same coordinate space, so the y
        // values compare directly.
        KeepBesideOf(sub, parentWidget());
        MoveTop(sub, y);
        // A control without a parent was never drawn on Windows; a parentless widget shown here
        // would open a window of its own.
        if (sub->isHidden() && sub->parentWidget())
            sub->show();
        // The next top comes from where the sub-button actually is. A sub-button at 47 and 25 high
        // gives 79, and a sub-button left hidden still takes up its space.
        y = sub->y() + sub->height() + ButtonGap;
    }
    // With no sub-buttons, this is the position just below this button plus the gap.
    return y;
}

void TMyImageButton::HideSubItems()
{
    for (int i = 0; i < m_subItems->Count(); ++i) {
        TMyImageButton* sub = m_subItems->GetItem(i)->Button();
        if (!sub)
            continue;
        sub->SetOwnerPanel(nullptr);
        KeepBesideOf(sub, parentWidget());
        if (!sub->isHidden())
            sub->hide();
    }
}

void TMyButtonCollection::SetItem(int index, const TMyButtonCollectionItem* item)
{
    // A null item clears the reference. at() throws std::out_of_range for a bad index before
    // anything changes.
    GetItem(index)->SetButton(item ? item->Button() : nullptr);
    Update(GetItem(index));
}

TMyButtonCollectionItem* TMyButtonCollection::Add()
{
    // Items are held by unique_ptr, so the pointer returned here stays valid while the vector
    // grows.
    m_items.push_back(std::make_unique<TMyButtonCollectionItem>(this));
    TMyButtonCollectionItem* item = m_items.back().get();
    Update(nullptr);
    return item;
}

void TMyButtonCollection::Delete(int index)
{
    m_items.erase(m_items.begin() + index);
    Update(nullptr);
}

void TMyButtonCollection::Update(TMyButtonCollectionItem*)
{
    // repaint() paints at once. For a panel owner, whose paint runs the layout, this lays the
    // buttons out again immediately.
    if (m_owner && m_owner->isVisible())
        m_owner->repaint();
}

TMyButtonPanel::TMyButtonPanel(QWidget* parent)
    : PanelBase(parent), m_items(std::make_unique<TMyButtonCollection>(this))
{
}

TMyButtonPanel::~TMyButtonPanel() = default;

void TMyButtonPanel::ShowControls()
{
    if (m_items->Count() == 0)
        return;
    const TMyImageButton* first = m_items->GetItem(0)->Button();
    // The column starts at the first button's current top, or at 0 when the first reference is
    // null.
    int y = first ? first->y() : 0;
    for (int i = 0; i < m_items->Count(); ++i) {
        TMyImageButton* button = m_items->GetItem(i)->Button();
        if (!button)
            continue;
        MoveTop(button, y);
        button->SetOwnerPanel(this);
        // Only the active group expands. With 30-pixel buttons starting at 0 and an active first
        // group with two 25-pixel sub-buttons, the sub-buttons sit at 37 and 69 and the next group
        // at 101.
        if (button == m_activeButton) {
            y = button->ShowControls();
        } else {
            // A hidden group button does not advance y, so the next button takes its place.
            if (!button->isHidden())
                y = button->y() + button->height() + ButtonGap;
            // Groups that are not active hide their sub-buttons at every layout, so activating
            // another group collapses the previous one at the next paint.
            button->HideSubItems();
        }
    }
}

void TMyButtonPanel::paintEvent(QPaintEvent* event)
{
    // The layout runs before the base paint, at every paint of the panel.
    ShowControls();
    PanelBase::paintEvent(event);
}

TMyWindowBar::TMyWindowBar(QWidget* parent) : PanelBase(parent) {}

void TMyWindowBar::SetIconEnter(const QPixmap& picture)
{
    m_iconEnter = picture;
    // Setting either icon shows it at once; the last one set stays until the pointer enters or
    // leaves.
    m_picture = m_iconEnter;
    repaint();
}

void TMyWindowBar::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    repaint();
}

void TMyWindowBar::SetIconLeave(const QPixmap& picture)
{
    m_iconLeave = picture;
    m_picture = m_iconLeave;
    repaint();
}

void TMyWindowBar::Paint(QPainter& painter)
{
    PanelBase::Paint(painter);
    if (!m_picture.isNull())
        painter.drawPixmap(rect(), m_picture);
    // The frame is drawn over the picture. The edges (0, 0, width, height) outline the widget's
    // outermost pixels.
    if (m_rectColor != clWhite) {
        painter.setPen(QPen(ColorToQColor(m_rectColor), 1));
        painter.setBrush(Qt::NoBrush);
        OutlineRect(painter, 0, 0, width(), height());
    }
}

void TMyWindowBar::enterEvent(QEnterEvent*)
{
    if (!m_iconEnter.isNull()) {
        m_picture = m_iconEnter;
        repaint();
    }
}

void TMyWindowBar::leaveEvent(QEvent*)
{
    if (!m_iconLeave.isNull()) {
        m_picture = m_iconLeave;
        repaint();
    }
}

void TMyWindowBar::mousePressEvent(QMouseEvent* event)
{
    // Without CanMove, or for any button but the left one, the base class handles the press as
    // usual.
    if (!m_canMove || event->button() != Qt::LeftButton) {
        PanelBase::mousePressEvent(event);
        return;
    }
    // The press belongs to the window manager now: no mouse-down or click of our own.
    event->accept();
    m_drag.TakePress();
}

void TMyWindowBar::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that m_drag does not report as handled go to the base class.
    if (!m_drag.Move(event, [this] { return StartParentMove(); }))
        PanelBase::mouseMoveEvent(event);
}

void TMyWindowBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag.Release(event))
        PanelBase::mouseReleaseEvent(event);
}

void TMyWindowBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_canMove || event->button() != Qt::LeftButton) {
        PanelBase::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    m_drag.TakePress(false);
    QWidget* window = ParentWindowOf(this);
    if (!window)
        return;
    // Windows posted SC_MAXIMIZE or SC_RESTORE; the state changes after this event returns.
    QTimer::singleShot(0, window, [window] {
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
    });
}

TMyWindowIcon::TMyWindowIcon(QWidget* parent) : ImageBase(parent) {}

void TMyWindowIcon::SetIconEnter(const QPixmap& picture)
{
    m_iconEnter = picture;
    SetPicture(m_iconEnter);
}

void TMyWindowIcon::SetIconLeave(const QPixmap& picture)
{
    m_iconLeave = picture;
    SetPicture(m_iconLeave);
}

void TMyWindowIcon::enterEvent(QEnterEvent*)
{
    // A null icon leaves the current picture in place, so a control with only one picture keeps
    // showing it.
    if (!m_iconEnter.isNull())
        SetPicture(m_iconEnter);
}

void TMyWindowIcon::leaveEvent(QEvent*)
{
    if (!m_iconLeave.isNull())
        SetPicture(m_iconLeave);
}

void TMyWindowIcon::mousePressEvent(QMouseEvent* event)
{
    if (!m_canMove || event->button() != Qt::LeftButton) {
        ImageBase::mousePressEvent(event);
        return;
    }
    event->accept();
    m_drag.TakePress();
}

void TMyWindowIcon::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag.Move(event, [this] { return StartParentMove(); }))
        ImageBase::mouseMoveEvent(event);
}

void TMyWindowIcon::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag.Release(event))
        ImageBase::mouseReleaseEvent(event);
}

TMyGroupBox::TMyGroupBox(QWidget* parent) : PanelBase(parent) {}

void TMyGroupBox::SetRectPen(const TPen& pen)
{
    m_rectPen = pen;
    update();
}

void TMyGroupBox::Paint(QPainter& painter)
{
    PanelBase::Paint(painter);
    const QColor panelColor = ColorToQColor(Color());
    // The fill covers the whole widget in the panel colour, over what the base paint drew.
    painter.fillRect(rect(), panelColor);
    painter.setPen(QPen(ColorToQColor(m_rectPen.Color), m_rectPen.Width, m_rectPen.Style));
    painter.setBrush(Qt::NoBrush);
    if (Caption().isEmpty()) {
        OutlineRect(painter, 0, 0, width(), height());
        return;
    }
    const QFontMetrics metrics(font());
    // The top edge drops to half the text height, so a 16-pixel font puts the frame's top at 8,
    // through the caption's middle.
    OutlineRect(painter, 0, metrics.height() / 2, width(), height());
    // The caption's opaque background interrupts the frame's top edge.
    const QRect textBox(7, 0, metrics.horizontalAdvance(Caption()), metrics.height());
    painter.fillRect(textBox, panelColor);
    painter.setFont(font());
    // The caption uses the palette's text colour, not the pen's colour.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(7, metrics.ascent(), Caption());
}
