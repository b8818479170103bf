// SPDX-License-Identifier: MIT
#include "player/SaverWindows.h"

#include "platform/IWindowWatch.h"
#include "shared/OutputRecords.h"
#include "shared/ShockwaveFlash.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

void ApplySaverLayout(CShockwaveFlash& player, const SaverLayout& layout)
{
    player.SetScaleMode(layout.scaleMode);
    if (layout.setsAlignMode)
        player.SetAlignMode(layout.alignMode);
}

namespace {
CShockwaveFlash* AddPlayer(QWidget* window, const SaverSettings& settings, const SaverLayout& layout)
{
    auto* player = new CShockwaveFlash(window);
    auto* fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(player);
    ApplySaverLayout(*player, layout);
    player->SetBackgroundColor(settings.color);
    player->LoadMovie(0, settings.moviePath);
    return player;
}
} // namespace

// ---- Full screen ---------------------------------------------------------------------

CSaverDlg::CSaverDlg(const SaverSettings& settings, QPoint cursorAtStart, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_filter(cursorAtStart, settings.options, false)
{
    setWindowTitle(QString::fromLatin1(SaverCaption));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, QColor::fromRgb(QRgb(settings.color)));
    setPalette(black);
    setAutoFillBackground(true);

    if (!(settings.options & SSO_NO_HIDE_CURSOR)) {
        // A widget cursor does not hold over the web view; the application-wide one does.
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        m_cursorHidden = true;
    }
    // Only the primary screen is covered.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());

    m_player = AddPlayer(this, settings, FullScreenLayout(settings.position));
    m_player->SetInputFilter([this](QEvent* event) {
        const SaverInputVerdict verdict = m_filter.Filter(SaverInputEvent::FromQt(*event), QCursor::pos());
        for (int i = 0; i < verdict.closeRequests; ++i)
            PostClose();
        return !verdict.reachesMovie;
    });
}

CSaverDlg::~CSaverDlg()
{
    if (m_cursorHidden)
        QGuiApplication::restoreOverrideCursor();
}

void CSaverDlg::PostClose()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CSaverDlg::RunModal()
{
    QEventLoop loop;
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    // Keys go to the movie's view, where the input rules see them.
    if (QWidget* view = m_player->view())
        view->setFocus();
    else
        m_player->setFocus();
    if (isVisible())
        loop.exec();
    m_loop = nullptr;
}

void CSaverDlg::keyPressEvent(QKeyEvent* event)
{
    // A key that reaches the window rather than the movie's view is still meant for the
    // screensaver: it goes through the same rules as the movie's keys (which always end it).
    const SaverInputVerdict verdict = m_filter.Filter(SaverInputEvent::FromQt(*event), QCursor::pos());
    if (verdict.EndsSaver() || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        PostClose();
}

void CSaverDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() || m_loop)
        PostClose();
}

void CSaverDlg::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (m_loop)
        m_loop->quit();
}

// ---- Inside another window -----------------------------------------------------------

CPreviewDlg::CPreviewDlg(const SaverSettings& settings, const SaverLayout& layout,
                         std::unique_ptr<IWindowWatch> watch)
    : QWidget(nullptr), m_filter(QPoint(), settings.options, true), m_watch(std::move(watch))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgb(QRgb(settings.color)));
    setPalette(background);
    m_player = AddPlayer(this, settings, layout);
    m_player->SetInputFilter([this](QEvent* event) {
        return !m_filter.Filter(SaverInputEvent::FromQt(*event), QCursor::pos()).reachesMovie;
    });
}

CPreviewDlg::~CPreviewDlg()
{
    // The foreign window's stand-in would take our native window with it: let go first.
    destroy();
    delete m_foreign;
}

bool CPreviewDlg::Embed(quint32 parentWindow, QString* error)
{
    if (!m_watch->Watch(parentWindow, error))
        return false;
    m_foreign = QWindow::fromWinId(WId(parentWindow));
    if (!m_foreign) {
        if (error)
            *error = QStringLiteral("window 0x%1 cannot be used").arg(parentWindow, 0, 16);
        return false;
    }
    winId();
    windowHandle()->setParent(m_foreign);
    setGeometry(QRect(QPoint(0, 0), m_watch->Size()));
    connect(m_watch.get(), &IWindowWatch::resized, this, [this](QSize size) { resize(size); });
    // The preview area went away: so does the screensaver.
    connect(m_watch.get(), &IWindowWatch::gone, this, [] { QCoreApplication::exit(0); });
    show();
    return true;
}

// ---- The modes -----------------------------------------------------------------------

SaverWindows::~SaverWindows()
{
    Close();
}

void SaverWindows::Close()
{
    m_embedded.reset();
}

void SaverWindows::RunFullScreen(const SaverSettings& settings)
{
    CSaverDlg window(settings, m_cursorAtStart);
    window.RunModal();
}

void SaverWindows::ShowConfiguration()
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(SaverCaption),
                    QString::fromLatin1(SaverConfigurationText), QMessageBox::Ok);
    box.exec();
}

bool SaverWindows::Embed(quint32 window, const SaverSettings& settings, const SaverLayout& layout)
{
    m_embedded = std::make_unique<CPreviewDlg>(settings, layout, CreateWindowWatch());
    if (m_embedded->Embed(window))
        return true;
    m_embedded.reset();
    return false;
}

bool SaverWindows::StartPreview(quint32 parentWindow, const SaverSettings& settings)
{
    return Embed(parentWindow, settings, PreviewLayout());
}

bool SaverWindows::StartXScreensaverWindow(quint32 window, const SaverSettings& settings)
{
    // xscreensaver grabs the input and ends the program itself; the full-screen layout is
    // drawn into its window and nothing is filtered.
    return Embed(window, settings, FullScreenLayout(settings.position));
}
