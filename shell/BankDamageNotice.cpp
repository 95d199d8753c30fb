#include "BankDamageNotice.h"

#include "BankCheckRecord.h"
#include "BankDamage.h"
#include "BankQuickCheck.h"
#include "ConfigFile.h"
#include "FramelessDrag.h"
#include "HomeFiguresCache.h"
#include "ServiceDialogFactory.h"
#include "SkinColor.h"
#include "StartProblemNotice.h"
#include "WindowPlacement.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

BankDamageNotice::BankDamageNotice(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // Queued: damage is found inside a store operation, often on a worker.
    connect(BankDamage::instance(), &BankDamage::damageFound, this, &BankDamageNotice::receiveDamage,
            Qt::QueuedConnection);
}

BankDamageNotice::~BankDamageNotice()
{
    delete m_check;   // stops it first
    if (m_dragged)
        m_dragged->removeEventFilter(this);
    delete m_dialog.data();
}

void BankDamageNotice::checkAfterPaint(const QString& bank)
{
    m_bank = bank;
    m_window->installEventFilter(this);
}

void BankDamageNotice::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
}

QDialog* BankDamageNotice::dialog() const
{
    return m_dialog.data();
}

bool BankDamageNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (m_dragged && watched == m_dragged.data())
        return dragNotice(event);
    if (watched == m_window && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        // After this paint pass has reached the screen.
        QTimer::singleShot(0, this, [this] {
            // A bank found whole as it is now is not read through again:
            // on a large bank that is most of the start's work.
            const QByteArray stamp = m_bank.isEmpty() ? QByteArray() : HomeFiguresCache(m_bank).stamp();
            if (!m_check && !m_bank.isEmpty() && !BankCheckRecord(m_bank).holds(stamp)) {
                m_check = new BankQuickCheck(m_bank, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8(), this);
                connect(m_check, &QThread::finished, this, [this, stamp] {
                    if (m_check && m_check->foundWhole() && HomeFiguresCache(m_bank).stamp() == stamp)
                        BankCheckRecord(m_bank).keep(stamp);
                });
                m_check->start(QThread::LowPriority);
            }
            // Damage met before the window was up is told now.
            receiveDamage();
        });
    }
    return false;
}

bool BankDamageNotice::dragNotice(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        // The title area: the margin above the message and the title line.
        const auto* message = m_dialog->findChild<QLabel*>(QStringLiteral("label_message"));
        if (message && mouse->pos().y() >= message->y())
            return false;
        m_drag->press(mouse);
    } else if (type == QEvent::MouseMove) {
        m_drag->move(mouse);
    } else {
        m_drag->release(mouse);
    }
    return m_drag->isDragging();
}

void BankDamageNotice::receiveDamage()
{
    // A window not (yet) on the screen leaves the report to the one that is.
    if (!m_window->isVisible())
        return;
    QString file;
    QString damage;
    if (!BankDamage::instance()->take(&file, &damage))
        return;
    // A start that could not open the bank has already said why.
    if (StartProblemNotice::current())
        return;
    showNotice(file, damage);
}

QString BankDamageNotice::message(const QString& file, const QString& damage, bool backupThere)
{
    return QStringLiteral("题库文件“%1”%2。\n\n"
                          "继续使用可能读不出题目，做题记录也可能无法保存。您可以：\n"
                          "· 数据修复：从服务器重新下载本科目的题库来修复；\n"
                          "%3"
                          "· 选择其他科目。")
        .arg(file, damage, backupThere ? QStringLiteral("· 还原备份：用之前备份的题库替换它；\n") : QString());
}

bool BankDamageNotice::hasBackup(const QString& file)
{
    return QFileInfo(QFileInfo(file).dir().filePath(QStringLiteral("BKMedicalDB.db"))).isFile();
}

void BankDamageNotice::showNotice(const QString& file, const QString& damage)
{
    if (m_dialog)
        return;
    QDialog* dialog = new QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("题库文件已损坏"));
    const QString colour = SkinColor::isValid(m_skinColor) ? m_skinColor : QStringLiteral("80,153,2,255");
    dialog->setStyleSheet(QStringLiteral("QDialog{background:white; border:1px solid rgba(%1);}"
                                         "QLabel{font: 11pt \"微软雅黑\";}"
                                         "QLabel#label_title{font: bold 13pt \"微软雅黑\"; color: rgba(%1);}")
                              .arg(colour));

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(dialog->windowTitle(), dialog);
    title->setObjectName(QStringLiteral("label_title"));
    layout->addWidget(title);
    // Only a backup there can be put back.
    const bool backupThere = hasBackup(file);
    auto* text = new QLabel(message(file, damage, backupThere), dialog);
    text->setObjectName(QStringLiteral("label_message"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(500);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString sheet = SkinColor::buttonStyleSheet(colour);
    auto addButton = [&](const QString& label, int way, bool available) {
        if (!available)
            return;
        auto* button = new QPushButton(label, dialog);
        button->setMinimumSize(button->fontMetrics().horizontalAdvance(label) + 40, 34);
        button->setStyleSheet(sheet);
        button->setProperty("wayOut", way);
        connect(button, &QPushButton::clicked, dialog, [this, dialog, way] {
            dialog->close();
            emit sendWayOut(way);
        });
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("数据修复"), Repair, ServiceDialogFactory::isAvailable(ServiceDialogFactory::DataRepair));
    addButton(QStringLiteral("还原备份"), Restore,
              backupThere && ServiceDialogFactory::isAvailable(ServiceDialogFactory::Backup));
    addButton(QStringLiteral("选择其他科目"), OtherSubject,
              ServiceDialogFactory::isAvailable(ServiceDialogFactory::SubjectChooser));
    auto* later = new QPushButton(QStringLiteral("关闭"), dialog);
    later->setMinimumSize(90, 34);
    connect(later, &QPushButton::clicked, dialog, &QDialog::close);
    buttons->addWidget(later);
    layout->addLayout(buttons);
    // Esc is 关闭 wherever the focus is in the notice, and the notice opens
    // with the focus on 关闭, so that the key reaches it at once.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
    connect(escape, &QShortcut::activated, later, &QPushButton::click);
    later->setFocus();

    m_drag = std::make_unique<FramelessDrag>(dialog);
    m_dragged = dialog;
    dialog->installEventFilter(this);

    dialog->adjustSize();
    // Over the middle of the main window.
    WindowPlacement::place(dialog, m_window);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
