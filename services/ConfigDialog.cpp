#include "ConfigDialog.h"

#include "StatusAnnouncer.h"
#include "BankBackup.h"
#include "DiskFull.h"
#include "ChoiceDialog.h"
#include "WindowPlacement.h"
#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "SqliteClass.h"
#include "ui_ConfigDialog.h"
#include "ShownTime.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QFileInfo>
#include <QThread>

#include <QLabel>

#include <memory>

ConfigDialog::ConfigDialog(SqliteClass& store, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      ui(new Ui::ConfigDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    ui->label_text->setTextFormat(Qt::PlainText);
    // Tab follows what is drawn: 数据备份, 数据还原, then 关闭.
    setTabOrder(ui->pushButton_databk, ui->pushButton_Reduction);
    setTabOrder(ui->pushButton_Reduction, ui->pushButton);
    ui->pushButton_databk->setFocus(Qt::OtherFocusReason);
    setBankFolder(m_store.getDBPath());
}

void ConfigDialog::setBankFolder(const QString& folder)
{
    m_folder = folder;
    const QString time = backupTime(m_folder);
    setStatus(time.isEmpty() ? QStringLiteral("您还未备份数据库") : backupLabel(m_folder) + time);
}

QString ConfigDialog::backupLabel(const QString& folder)
{
    // 数据还原 puts back whichever copy it is: the student is told which.
    switch (BankBackup::origin(folder)) {
    case BankBackup::Origin::Backup:
        return QStringLiteral("上次数据备份：");
    case BankBackup::Origin::Repair:
        return QStringLiteral("数据修复前的题库（上次数据修复时保留）：");
    case BankBackup::Origin::Unknown:
        break;
    }
    return QString();
}

ConfigDialog::~ConfigDialog()
{
    // The bank is never left half copied: wait for a running copy.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
    delete ui;
}

QString ConfigDialog::backupTime(const QString& folder)
{
    const QFileInfo info(BankBackup::backupFile(folder));
    if (!info.exists())
        return QString();
    return ShownTime::dateTime(info.lastModified());
}

QString ConfigDialog::backupFailure(const QString& storeError)
{
    const QString lower = storeError.toLower();
    if (DiskFull::in(storeError))
        return QStringLiteral("备份失败：") + DiskFull::words() + QStringLiteral("。");
    if (lower.contains(QLatin1String("readonly")) || lower.contains(QLatin1String("read-only"))
        || lower.contains(QLatin1String("permission")) || storeError.contains(QStringLiteral("无法创建")))
        return QStringLiteral("备份失败：无法在题库文件夹中写入备份文件。");
    return QStringLiteral("备份失败!");
}

void ConfigDialog::setStatus(const QString& text)
{
    // A reason longer than the line wraps downwards, within the dialog,
    // rather than being cut at both ends.
    QLabel* label = ui->label_text;
    label->setWordWrap(true);
    label->setText(text);
    StatusAnnouncer::tell(label, text);
    const int room = height() - label->mapTo(this, QPoint(0, 0)).y() - 6;
    label->resize(label->width(), qBound(20, label->heightForWidth(label->width()), qMax(20, room)));
}

void ConfigDialog::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
}

bool ConfigDialog::isBusy() const
{
    return m_worker != nullptr;
}

template <typename Job, typename Done>
void ConfigDialog::runJob(QWidget* pressed, Job job, Done done)
{
    auto result = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    m_worker = QThread::create([job, result, error] { *result = job(error.get()); });
    // The pressed button, disabled while the copy runs, hands the focus to
    // 关闭; it has it back afterwards, where a second Enter would have
    // closed the dialog. The restore's button is pressed through its
    // question, another window, to which the focus went meanwhile.
    ui->pushButton_databk->setEnabled(false);
    ui->pushButton_Reduction->setEnabled(false);
    connect(m_worker, &QThread::finished, this, [this, done, result, error, pressed] {
        m_worker->deleteLater();
        m_worker = nullptr;
        ui->pushButton_databk->setEnabled(true);
        ui->pushButton_Reduction->setEnabled(true);
        if (!focusWidget() || focusWidget() == ui->pushButton)
            pressed->setFocus(Qt::OtherFocusReason);
        done(*result, *error);
    });
    m_worker->start();
}

void ConfigDialog::on_pushButton_databk_clicked()
{
    if (m_worker)
        return;
    const QString folder = m_folder;
    setStatus(QStringLiteral("正在备份..."));
    SqliteClass* store = &m_store;
    runJob(ui->pushButton_databk, [store, folder](QString* error) { return BankBackup::backup(*store, folder, error); },
           [this, folder](bool ok, const QString& error) {
               if (!ok) {
                   qDebug("%s", qPrintable(error));
                   setStatus(backupFailure(error));
                   return;
               }
               // The time of the copy just made.
               setStatus(QStringLiteral("%1 %2").arg(QStringLiteral("您已备份成功!"), backupTime(folder)));
           });
}

void ConfigDialog::on_pushButton_Reduction_clicked()
{
    if (m_worker)
        return;
    const QString folder = m_folder;
    if (!QFileInfo::exists(BankBackup::backupFile(folder))) {
        setStatus(QStringLiteral("您还没有备份文件"));
        return;
    }
    m_backupTime = backupTime(folder);
    m_choice = new ChoiceDialog(nullptr);
    m_choice->setSkinColor(m_skinColor);
    connect(m_choice.data(), &ChoiceDialog::sendOk, this, &ConfigDialog::receiveChoiceDialog);
    m_choice->setTitle(QStringLiteral("提示"));
    m_choice->setMessage(QStringLiteral("您确定要把备份还原吗？"));
    // Over this dialog: opened from the start's notice, no window of the
    // program may be the active one to place it by.
    WindowPlacement::place(m_choice, this);
    m_choice->show();
}

void ConfigDialog::receiveChoiceDialog()
{
    if (m_worker)
        return;
    const QString folder = m_folder;
    setStatus(QStringLiteral("正在还原..."));
    // What the restore skipped, told with its success.
    auto note = std::make_shared<QString>();
    SqliteClass* store = &m_store;
    runJob(ui->pushButton_Reduction,
           [store, folder, note](QString* error) { return BankBackup::restore(*store, folder, error, note.get()); },
           [this, note](bool ok, const QString& error) {
               if (!ok) {
                   setStatus(QStringLiteral("还原失败：") + error);
                   return;
               }
               BankBackup::reloadPublicData(m_store);
               const QString done = QStringLiteral("还原:") + m_backupTime + QStringLiteral("文件成功.");
               setStatus(note->isEmpty() ? done : done + QLatin1Char('\n') + *note);
               emit sendRestored();
           });
}

void ConfigDialog::on_pushButton_clicked()
{
    close();
}

void ConfigDialog::paintEvent(QPaintEvent*)
{
}
