#include "SkinDialog.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "ui_SkinDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

SkinDialog::SkinDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SkinDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
    // The tiles show their colours only: a reader hears them by name, and
    // the keys reach them.
    const QList<QPair<QPushButton*, QString>> tiles{
        {ui->pushButton_1, QStringLiteral("绿色皮肤")},
        {ui->pushButton_2, QStringLiteral("蓝色皮肤")},
        {ui->pushButton_3, QStringLiteral("粉色皮肤")},
        {ui->pushButton_4, QStringLiteral("灰色皮肤")},
    };
    for (const auto& tile : tiles) {
        tile.first->setAccessibleName(tile.second);
        tile.first->setFocusPolicy(Qt::StrongFocus);
    }
    // A panel the focus has left is closed, as one the mouse has left:
    // it never stays over another page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isVisible() && now != this && !isAncestorOf(now))
            close();
    });
}

void SkinDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // 换肤 (or whatever held the focus) has it back when the panel closes.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && !isAncestorOf(focus))
        m_returnFocus = focus;
    // The keys go to the tiles, and Esc closes the panel.
    if (isWindow())
        activateWindow();
    ui->pushButton_1->setFocus(Qt::PopupFocusReason);
}

bool SkinDialog::event(QEvent* event)
{
    // Esc is the panel's, before the main window's Esc (退出) sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

void SkinDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    const QWidget* focus = QApplication::focusWidget();
    if (m_returnFocus && m_returnFocus->isVisible() && (!focus || focus == this || isAncestorOf(focus)))
        m_returnFocus->setFocus(Qt::PopupFocusReason);
}

void SkinDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SkinDialog::focusNextPrevChild(bool next)
{
    // Tab goes round the tiles, as in a menu: out of the panel the focus
    // would land on the title bar's next control and close the panel there.
    const QList<QWidget*> tiles{ui->pushButton_1, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4};
    const int at = tiles.indexOf(QApplication::focusWidget());
    const int to = at < 0 ? (next ? 0 : tiles.size() - 1) : (at + (next ? 1 : tiles.size() - 1)) % tiles.size();
    tiles.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

SkinDialog::~SkinDialog()
{
    delete ui;
}

void SkinDialog::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    close();
}

// The picture-set word and the colour travel together: the set named "blue"
// is green throughout and the one named "green" is blue.
void SkinDialog::on_pushButton_1_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("blue"), QStringLiteral("81,153,2,255"));
}

void SkinDialog::on_pushButton_2_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("green"), QStringLiteral("0,132,255,255"));
}

void SkinDialog::on_pushButton_3_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("pink"), QStringLiteral("255,127,167,255"));
}

void SkinDialog::on_pushButton_4_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("back"), QStringLiteral("87,87,87,255"));
}

void SkinDialog::on_pushButton_exit_clicked()
{
    close();
}
