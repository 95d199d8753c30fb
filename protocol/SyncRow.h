#pragma once

#include <QDateTime>
#include <QString>

// One journal row as the synchronisation document carries it, in both
// directions. The texts stay as they came: the server stores and hands
// back whatever a client sent, and the program checks each row itself
// (SyncRecord) before it takes one.
struct SyncRow
{
    QString serial;       // "id": the sender's journal serial (lsh); the server's own on a download
    QString questionId;   // "queId"
    QString type;         // "type": "001" answer, "004" note, "005" favourite
    QString status;       // "userStatus": an answer's "0".."3"
    QString answer;       // "userAnswer"
    QString note;         // "userNote"
    QString favourite;    // "userFav": "0" or "1"
    QDateTime time;       // "userTimer": when it was made
};
