/*
 * Opens the feedback dialog in its question-report mode, hands it the question and places it clear
 * of what the reader is looking at. The dialog comes from the factory first, then takes the
 * question through a call by method name, and last gets its place from the screen rectangle that
 * textOf measures. An empty rectangle skips the placement.
 */
#include "QuestionErrorReport.h"

#include "WindowPlacement.h"
#include "ServiceDialogFactory.h"

#include <QAbstractScrollArea>
#include <QDebug>
#include <QLabel>
#include <QMetaObject>
#include <QTextDocument>
#include <QWidget>

#include <cmath>

QRect QuestionErrorReport::textOf(const QWidget* cell)
{
    if (!cell || !cell->isVisible())
        return QRect();
    QRect shown(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    // Only the nearest enclosing scroll area clips the cell. Its viewport is used rather than the
    // area itself, so the scroll bars do not count as visible text.
    for (const QWidget* w = cell->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            const QWidget* viewport = area->viewport();
            shown &= QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
            break;
        }
    }
    QRect text;
    for (const QLabel* label : cell->findChildren<QLabel*>()) {
        // The question and its options; the answer and explanation under
        // them may be covered.
        if (!label->isVisible() || label->text().isEmpty() || label->objectName() == QLatin1String("textEdit_prompt")
            || label->objectName() == QLatin1String("label_rigthanswer"))
            continue;
        // As far as the text reaches, not the whole width of its row.
        QTextDocument document;
        // The text is laid out again with the label's font, as plain or rich text by the label's
        // own rule, because the label's width says nothing about where its text ends.
        document.setDefaultFont(label->font());
        if (label->textFormat() == Qt::PlainText
            || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
            document.setPlainText(label->text());
        else
            document.setHtml(label->text());
        // An unset indent is negative and counts as 0. With a left edge of 0, an indent of 20 and
        // an ideal width of 130.4, reach is 151; a label only 100 wide is still taken as 100.
        const int reach = label->contentsRect().left() + qMax(0, label->indent())
            + int(std::ceil(document.idealWidth()));
        text |= QRect(label->mapToGlobal(QPoint(0, 0)), QSize(qMin(label->width(), reach), label->height()));
    }
    return text.intersected(shown);
}

QWidget* QuestionErrorReport::open(const QString& skinColour, int conType, int queId, const QString& questionText,
                                   const QWidget* cell)
{
    ServiceDialogFactory::Request request;
    request.skinColor = skinColour;
    request.mode = 1;   // question error report
    QWidget* dialog = ServiceDialogFactory::open(ServiceDialogFactory::Feedback, request);
    if (!dialog)
        return nullptr;
    // The factory's request carries no question, so it is handed over here.
    if (!QMetaObject::invokeMethod(dialog, "setQuestionInfo", Qt::DirectConnection, Q_ARG(int, conType),
                                   Q_ARG(int, queId), Q_ARG(QString, questionText))) {
        // A dialog without that method is logged and still opened.
        qDebug() << "[Error:]" << "FeedBaceDialog takes no question";
    }
    const QRect subject = textOf(cell);
    if (!subject.isEmpty())
        WindowPlacement::placeBeside(dialog, subject, cell);
    return dialog;
}
