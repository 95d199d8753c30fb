/*
 * Reduces a Qt error and an HTTP status to one kind of failure, and the kind to a fixed sentence.
 * The Qt error is sorted first; the status is consulted only when that leaves the kind open.
 * Callers should ask only after a failure, for even NoError with status 200 yields the general
 * sentence.
 */
#include "NetworkFailureText.h"

namespace {

enum class Kind { NotFound, Refused, TimedOut, CutShort, NoNetwork, ServerFault, BadReply, Certificate, Other };

Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return Kind::NotFound;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        return Kind::Refused;
    // DownloadWatch reports a stalled download with TimeoutError, so it lands here.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    // The program cancels a request only when it has waited too long.
    case QNetworkReply::OperationCanceledError:
        return Kind::TimedOut;
    // Also what ReplyLength::error() returns for a body shorter than announced.
    case QNetworkReply::RemoteHostClosedError:
        return Kind::CutShort;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    // No service address set: the program is offline.
    case QNetworkReply::ProtocolUnknownError:
        return Kind::NoNetwork;
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return Kind::ServerFault;
    // DownloadWatch gives this for a body beyond its limits, hence a sentence that says receiving
    // was stopped.
    case QNetworkReply::ProtocolFailure:
        return Kind::BadReply;
    // A certificate that does not prove the server is the one named: the
    // connection is refused before anything is sent.
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::Certificate;
    // NoError ends here too, which lets sentence() go on to judge the status.
    default:
        return Kind::Other;
    }
}

Kind kindOfStatus(int status)
{
    if (status == 404 || status == 410)
        return Kind::NotFound;
    if (status == 401 || status == 403 || status == 405)
        return Kind::Refused;
    // Must come before the 5xx range below, or 504 would count as a server fault.
    if (status == 408 || status == 504)
        return Kind::TimedOut;
    if (status >= 500 && status < 600)
        return Kind::ServerFault;
    return Kind::Other;
}

} // namespace

QString NetworkFailureText::sentence(QNetworkReply::NetworkError error, int httpStatus)
{
    Kind kind = kindOf(error);
    // NoError with 503 becomes ServerFault. A kind already found is kept: UnknownServerError with
    // 504 stays ServerFault, although the status alone would mean TimedOut.
    if (kind == Kind::Other && httpStatus != 0 && httpStatus != 200)
        kind = kindOfStatus(httpStatus);
    switch (kind) {
    case Kind::NotFound: return QStringLiteral("服务器上没有找到所需的文件，请稍后再试。");
    case Kind::Refused: return QStringLiteral("服务器拒绝了连接，请稍后再试。");
    case Kind::TimedOut: return QStringLiteral("连接服务器超时，请检查网络后再试。");
    case Kind::CutShort: return QStringLiteral("连接中途断开，数据没有收全，请重试。");
    case Kind::NoNetwork: return QStringLiteral("无法连接网络，请检查网络设置后再试。");
    case Kind::ServerFault: return QStringLiteral("服务器暂时出现故障，请稍后再试。");
    case Kind::BadReply: return QStringLiteral("服务器发来的数据有误，已停止接收。");
    case Kind::Certificate:
        // The date and time are mentioned because a wrong clock can make a valid certificate look
        // expired or not yet valid.
        return QStringLiteral("服务器的安全证书无法验证（证书过期、不受信任或与服务器地址不符），连接已中止。"
                              "请检查电脑的日期和时间，或联系学校确认服务器地址。");
    case Kind::Other: break;
    }
    return QStringLiteral("网络连接出错，请稍后再试。");
}

QString NetworkFailureText::logText(QNetworkReply::NetworkError error, int httpStatus)
{
    return QStringLiteral("network error %1, HTTP %2").arg(int(error)).arg(httpStatus);
}
