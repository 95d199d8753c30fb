/*
 * Builds one list row in code: a label for the stored time, a stretching gap and a small delete
 * button. setReport keeps the record and derives from it the label text and a numeric id; setRow
 * gives the position, which the owner must refresh when rows shift. A press on the button sends
 * both values out through sendCellState, and nothing is removed here.
 */
#include "LearnReportCell.h"

#include "ShownTime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

LearnReportCell::LearnReportCell(QWidget* parent, const QString& skinColor)
    : QWidget(parent)
    , ui(new Form)
    , m_skinColor(skinColor)
{
    setObjectName(QStringLiteral("LearnReportCell"));
    resize(321, 28);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QWidget{\n\tbackground-color:transparent;\n}"));
    setWindowTitle(QString());

    ui->horizontalLayout = new QHBoxLayout(this);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(0);
    ui->horizontalLayout->setContentsMargins(11, 0, 9, 0);

    ui->label_text = new QLabel(this);
    ui->label_text->setObjectName(QStringLiteral("label_text"));
    ui->label_text->setStyleSheet(QStringLiteral("color:rgb(100,100,100);\nfont: 75 11pt \"微软雅黑\";"));
    ui->label_text->setTextFormat(Qt::PlainText);
    ui->label_text->setText(QStringLiteral("TextLabel"));
    ui->horizontalLayout->addWidget(ui->label_text);

    ui->horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui->pushButton = new QPushButton(this);
    ui->pushButton->setObjectName(QStringLiteral("pushButton"));
    ui->pushButton->setFixedSize(11, 12);
    ui->pushButton->setStyleSheet(QStringLiteral("border-image: url(:/MenuIcon/images/MenuIcon/delete.png);"));
    ui->pushButton->setText(QString());
    ui->pushButton->setToolTip(QStringLiteral("删除记录"));
    ui->pushButton->setAccessibleName(QStringLiteral("删除记录"));
    ui->horizontalLayout->addWidget(ui->pushButton);

    // Binds on_pushButton_clicked by name, so the button must already be a child of this widget
    // with the object name "pushButton".
    QMetaObject::connectSlotsByName(this);
}

LearnReportCell::~LearnReportCell()
{
    // Frees just the struct of pointers; the label, button and layout belong to this widget and go
    // with it.
    delete ui;
}

void LearnReportCell::setReport(const ExamRecordRow& record)
{
    m_record = record;
    m_dateText = ShownTime::dateTime(record.storedAt);
    ui->label_text->setText(m_dateText);
    // The picture of a cross says nothing to a reader: which record goes.
    ui->pushButton->setAccessibleName(QStringLiteral("删除记录：%1").arg(m_dateText));
    bool ok = false;
    // "12" gives id 12, while an empty text or "12a" fails and gives 0, which
    // LearnReportWidget::receiveOK refuses to delete.
    const int id = record.number.toInt(&ok, 10);
    m_reportId = ok ? id : 0;
}

void LearnReportCell::setRow(int row)
{
    m_row = row;
}

int LearnReportCell::row() const
{
    return m_row;
}

int LearnReportCell::reportId() const
{
    return m_reportId;
}

QString LearnReportCell::reportText() const
{
    return m_dateText;
}

void LearnReportCell::setText(const QString& text)
{
    // Changes the label alone; reportText() still returns the time set by setReport.
    ui->label_text->setText(text);
}

const ExamRecordRow& LearnReportCell::record() const
{
    return m_record;
}

QString LearnReportCell::buttonStyle(bool selected) const
{
    if (selected) {
        // One arg call fills each %1, so the skin colour must be the bare components of rgba(),
        // such as 107,107,107,255.
        return QStringLiteral("QPushButton{width:80px;height:23px;border-radius:5px;border:1px solid rgba(%1);"
                              "color:rgb(255,255,255);background-color: rgba(%1);}")
            .arg(m_skinColor);
    }
    return QStringLiteral("QPushButton{width:80px;height:23px;border-radius:5px;border:1px solid rgba(%1);"
                          "color:rgba(%1);}QPushButton:hover{color:rgb(255,255,255);background-color: rgba(%1);}")
        .arg(m_skinColor);
}

void LearnReportCell::on_pushButton_clicked()
{
    emit sendCellState(1, m_reportId, m_row);
}
