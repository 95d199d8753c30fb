// The maker's web site as far as the program links to it, and the install
// report that the splash sends at each start.
#include "ServicesStandIn.h"

#include "InstallStatsReport.h"
#include "RequestFields.h"

namespace {

struct SitePage
{
    const char* path;
    const char* title;
    const char* text;
};

// The home page's three links, and the pages of "在线课程" and "在线资讯".
const SitePage kPages[] = {
    {"/app", "手机版下载", "在这里可以下载手机版题库，与电脑上的答题记录同步。"},
    {"/chanpin", "更多辅导产品", "在线课程、考试资讯和其他科目的辅导产品。"},
    {"/gift.html", "领取活动礼包", "参加活动，领取学习礼包。"},
    {"/", "网站首页", "医学考试辅导。"},
};

QByteArray page(const SitePage& site)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 3em;\"><h1>%1</h1><p>%2</p>"
                          "<p style=\"color: #888;\">本页由本机的服务替身（tools/standin）提供，代替开发者的网站。</p>"
                          "</body></html>")
        .arg(QString::fromUtf8(site.title), QString::fromUtf8(site.text))
        .toUtf8();
}

} // namespace

void ServicesStandIn::addSiteRoutes()
{
    for (const SitePage& site : kPages)
        m_server.route("GET", QLatin1String(site.path), HttpStandIn::Reply::ok(page(site)));

    // Accepted ("0") when signed with the program folder's signing text.
    m_server.route("GET", InstallStatsReport::path(), [this](const HttpStandIn::Request& request) {
        const QString expected = InstallStatsReport::signingKey(programSetting(QStringLiteral("Server/StatsKey")),
                                                                request.queryValue(QLatin1String(RequestFields::kEditionCode)),
                                                                request.queryValue(QLatin1String(RequestFields::kEditionId)));
        const bool signedRight = request.queryValue(QLatin1String(RequestFields::kKey)) == expected;
        HttpStandIn::Reply reply = HttpStandIn::Reply::ok(signedRight ? "0" : "1");
        reply.contentType = "text/plain";
        return reply;
    });
}
