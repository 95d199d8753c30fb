#include "AboutApp.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "ui_AboutApp.h"

AboutApp::AboutApp(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AboutApp)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this);
    // Logo, contact and version keep together in the middle of the panel;
    // the room left over goes above and below them.
    ui->verticalLayout_2->insertStretch(1, 1);
    ui->verticalLayout_2->addStretch(1);
    ui->label_message->hide();
}

AboutApp::~AboutApp()
{
    delete ui;
}

void AboutApp::setMessage(const QString& message)
{
    ui->label_message->setText(message);
    ui->label_message->setVisible(!message.trimmed().isEmpty());
}

void AboutApp::setVersion(const QString& version)
{
    ui->label_V->setText(QStringLiteral("版本号: %1").arg(version));
}

void AboutApp::setLogo(int logoType, const QString& path)
{
    if (logoType == 1) {
        ui->label_logo->setStyleSheet(
            QStringLiteral("border-image: url(:/MenuIcon/images/MenuIcon/corvelnet_normal.png);"));
        return;
    }
    if (path.isEmpty())
        return;
    // The label has a fixed 290 x 78 size, so the border image stretches to it.
    ui->label_logo->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
}

void AboutApp::on_pushButton_exit_clicked()
{
    close();
}
