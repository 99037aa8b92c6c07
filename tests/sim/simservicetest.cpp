/*
 * Gives the service tests their shared tools: reading the live channel's texts as objects,
 * building a valid resident, encrypting with an outside program and running one simulator for a
 * test case. startSharedSim has to succeed before allResidents or residentTotal is called, since
 * both send the token it leaves in m_token. Trouble comes back as an empty text, an empty list or
 * -1 instead of failing a test, so the calling test has to check the result.
 */
#include "simservicetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

QList<QJsonObject> LiveClient::objects() const
{
    QList<QJsonObject> list;
    for (const QString &m : messages) {
        // Malformed text gives a null document, which is not an object, so it is dropped together
        // with arrays; messages itself keeps them all.
        const QJsonDocument doc = QJsonDocument::fromJson(m.toUtf8());
        if (doc.isObject())
            list.append(doc.object());
    }
    return list;
}

QSet<int> LiveClient::customerIds() const
{
    QSet<int> ids;
    for (const QJsonObject &m : objects()) {
        // A missing customer or id falls through the chain to 0, which the check below leaves out.
        const int id = m.value(QLatin1String("customer")).toObject().value(QLatin1String("id")).toInt();
        if (id > 0)
            ids.insert(id);
    }
    return ids;
}

QJsonObject validResident(const QString &name)
{
    // The device code holds a space, & and # and Chinese characters, so it only survives in a
    // query after encoded().
    return QJsonObject{
        {QStringLiteral("id"), QString()},
        {QStringLiteral("name"), name},
        {QStringLiteral("sex"), 1},
        {QStringLiteral("status"), QStringLiteral("yb")},
        {QStringLiteral("mobile"), QString()},
        {QStringLiteral("deviceCode"), QStringLiteral("TEST-&# 设备")},
        {QStringLiteral("roomCode"), QStringLiteral("909")},
        {QStringLiteral("bedCode"), QStringLiteral("3")},
        {QStringLiteral("birthday"), QJsonValue::Null},
        {QStringLiteral("age"), 0},
        {QStringLiteral("noonSleepBeginTime"), QStringLiteral("12:00")},
        {QStringLiteral("noonSleepEndTime"), QStringLiteral("14:00")},
        {QStringLiteral("nightSleepBeginTime"), QStringLiteral("22:00")},
        {QStringLiteral("nightSleepEndTime"), QStringLiteral("07:00")},
        {QStringLiteral("breathInterval"), 30},
        {QStringLiteral("heartInterval"), 30},
        {QStringLiteral("heartRateLimit"),
         QJsonObject{{QStringLiteral("max"), 130}, {QStringLiteral("min"), 50}}},
        {QStringLiteral("breathLimit"),
         QJsonObject{{QStringLiteral("max"), 40}, {QStringLiteral("min"), 12}}},
        {QStringLiteral("leaveBedLimit"),
         QJsonObject{{QStringLiteral("max"), 30}, {QStringLiteral("min"), 15}}},
        {QStringLiteral("leaveBedInterval"),
         QJsonObject{{QStringLiteral("max"), 15}, {QStringLiteral("min"), 8}}},
    };
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString opensslEncrypt(const QByteArray &plain)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("pkeyutl"), QStringLiteral("-encrypt"), QStringLiteral("-pubin"),
                   QStringLiteral("-inkey"), QStringLiteral(MATTRESS_SIM_PUBLIC_KEY),
                   QStringLiteral("-pkeyopt"), QStringLiteral("rsa_padding_mode:pkcs1")});
    if (!openssl.waitForStarted(10000))
        return {};
    openssl.write(plain);
    // openssl reads its input up to the end, so without this close it would keep waiting for more.
    openssl.closeWriteChannel();
    openssl.waitForFinished(10000);
    const QByteArray cipher = openssl.readAllStandardOutput();
    // Anything but a full 256-byte block, including no output at all, becomes an empty text. A
    // full block gives 344 Base64 characters, 4 for each started group of 3 bytes.
    return cipher.size() == 256 ? QString::fromLatin1(cipher.toBase64()) : QString();
}

bool SharedSimTest::startSharedSim(QString *error)
{
    if (!m_sim.start({QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--seed"),
                      QStringLiteral("7")},
                     error))
        return false;
    m_token = m_sim.operatorToken();
    if (m_token.isEmpty()) {
        *error = QStringLiteral("the operator cannot sign in");
        return false;
    }
    return true;
}

QList<QJsonObject> SharedSimTest::allResidents()
{
    // One page of 1000 is meant to hold everyone; residents beyond that would be missing from the
    // list.
    const HttpResult r =
        m_sim.get(QStringLiteral("/bus/customer?search_name=&pageNum=1&pageSize=1000"), m_token);
    QList<QJsonObject> list;
    for (const QJsonValue &v : r.data().toObject().value(QLatin1String("records")).toArray())
        list.append(v.toObject());
    return list;
}

int SharedSimTest::residentTotal()
{
    // One record per page is enough because total is read, not the records; -1 tells a missing
    // total from a real 0.
    return m_sim.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=1"), m_token)
        .data()
        .toObject()
        .value(QLatin1String("total"))
        .toInt(-1);
}
