#include "QuestionErrorReport.h"

#include "ServiceDialogFactory.h"

#include <QDebug>
#include <QMetaObject>
#include <QWidget>

QWidget* QuestionErrorReport::open(const QString& skinColour, int conType, int queId, const QString& questionText)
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
        qDebug() << "[Error:]" << "FeedBaceDialog takes no question";
    }
    return dialog;
}
