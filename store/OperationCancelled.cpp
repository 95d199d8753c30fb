/*
 * Reads the interruption flag of the calling thread, which QThread::requestInterruption() sets.
 */
#include "OperationCancelled.h"

#include <QThread>

bool operationCancelled()
{
    return QThread::currentThread()->isInterruptionRequested();
}
