/*
 * Makes up a list of residents from a seed. Nearly all values come from one random generator,
 * while device codes come from a hash of seed and index, so the same count, seed and time give the
 * same list. Since the draws share one sequence, adding, removing or moving one changes the values
 * that follow it. Ages and creation times also depend on the time passed in.
 */
#include "seeder.h"

#include "residentstore.h"
#include "stablehash.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace sim {

namespace {

const QStringList &surnames()
{
    static const QStringList list = QStringLiteral("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 "
                                                   "罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 田 "
                                                   "董 袁 潘 于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 "
                                                   "崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 付 方 白 "
                                                   "邹 孟 熊 秦 邱 江 尹 薛 闫 段 雷 侯 龙 史 陶 黎 贺 顾 毛 "
                                                   "郝 龚 邵 万 钱 严 武 戴 莫 孔 向 汤 欧阳 司马")
                                        .split(QLatin1Char(' '));
    return list;
}

// Sex 0 selects the male names and any other value the female ones.
const QStringList &givenNames(int sex)
{
    static const QStringList male = QStringLiteral("建国 国强 志明 德福 振华 福生 永胜 长林 树森 宝山 文斌 "
                                                   "金海 玉成 桂林 国华 家明 俊杰 秋生 春来 德胜 "
                                                   "强 磊 军 勇 涛 明 刚 华 平 斌 成 亮 忠 海 福 荣")
                                        .split(QLatin1Char(' '));
    static const QStringList female = QStringLiteral("秀英 桂英 玉兰 秀兰 凤英 淑珍 丽华 桂兰 玉珍 淑英 秀珍 "
                                                     "美兰 金凤 翠花 淑芬 秀云 兰英 爱华 慧敏 素梅 "
                                                     "芳 敏 静 丽 娟 霞 英 梅 兰 珍 红 燕 琴 萍 琳")
                                          .split(QLatin1Char(' '));
    return sex == 0 ? male : female;
}

QJsonObject bounds(int max, int min)
{
    return QJsonObject{{QStringLiteral("max"), max}, {QStringLiteral("min"), min}};
}

int ageAt(const QDate &birthday, const QDate &today)
{
    // The year difference is one too high until the birthday has come: born 1940-06-15, on
    // 2024-06-14 the result is 84 - 1 = 83.
    int age = today.year() - birthday.year();
    if (today.month() < birthday.month() ||
        (today.month() == birthday.month() && today.day() < birthday.day()))
        --age;
    return age;
}

} // namespace

QList<QJsonObject> seedResidents(int count, quint32 seed, const QDateTime &now)
{
    QRandomGenerator gen(seed);
    // Both helpers hold the generator by reference; a copy would repeat the same numbers. The list
    // must not be empty.
    auto pick = [&gen](const QStringList &list) { return list.at(gen.bounded(int(list.size()))); };
    auto chance = [&gen](double p) { return gen.generateDouble() < p; };

    QList<QJsonObject> residents;
    residents.reserve(count);
    QSet<QString> devices;
    const QStringList careLevels{QStringLiteral("一级护理"), QStringLiteral("二级护理"),
                                 QStringLiteral("三级护理")};

    for (int i = 0; i < count; ++i) {
        const int sex = gen.bounded(2);
        // Common surnames come up more often: squaring the uniform number favours the front of the list.
        const double u = gen.generateDouble();
        // u is below 1, so the index stays inside the list. A u of 0.5 lands a quarter of the way
        // in, so half of the picks come from the first quarter.
        const QString surname = surnames().at(int(u * u * double(surnames().size())));
        const QString name = surname + pick(givenNames(sex));

        // Forty residents fill a floor, two to each of its 20 rooms. Index 45 gives floor 2, room
        // 3 and bed 2, so room code 203.
        const int floor = 1 + i / 40;
        const int room = (i % 40) / 2 + 1;
        const QString roomCode = QString::number(floor * 100 + room);
        const QString bedCode = QString::number(i % 2 + 1);

        QString device;
        // The first pass always runs because device is empty. After a clash, the next attempt
        // changes the hash input until the code is unused.
        for (quint64 attempt = 0; device.isEmpty() || devices.contains(device); ++attempt) {
            const quint64 h = mix64((quint64(seed) << 32) ^ (quint64(i) << 8) ^ attempt);
            // The remainder plus 10000000 always has eight digits.
            device = QStringLiteral("LH%1").arg(10000000 + h % 90000000);
        }
        devices.insert(device);

        // The offset runs from 0 to 9854 days, so birthdays fall between 1928-01-01 and
        // 1954-12-24.
        const QDate birthday = QDate(1928, 1, 1).addDays(gen.bounded(365 * 27));
        // Ten equal outcomes, split further down: 0 to 5 give "zc", 6 to 8 "yb" and 9 "ts".
        const int status = gen.bounded(10);
        QString mobile;
        // About four in ten keep an empty number. The others get 11 digits: a 1, a digit from 3 to
        // 9 and nine more.
        if (chance(0.6))
            mobile = QStringLiteral("1%1%2").arg(3 + gen.bounded(7)).arg(gen.bounded(100000000, 999999999));

        const bool lateNoon = chance(0.3);
        const bool earlyNight = chance(0.4);
        const bool tightHeart = chance(0.25);
        const bool tightBreath = chance(0.2);
        // The second draw happens only if the first fails, so 60 comes up in 20 %, 20 in 16 % and
        // 30 in 64 % of cases.
        const int delay = chance(0.2) ? 60 : chance(0.2) ? 20 : 30;

        // Goes back 3 to 60 whole days and then up to one second less than another day, so the
        // record always predates now.
        const QDateTime created = now.addSecs(-qint64(3 + gen.bounded(58)) * 86400 - gen.bounded(86400));

        // Holds every field that ResidentStore::validate requires, plus the id and times that
        // insert would otherwise set. Ids run from 1 without gaps.
        QJsonObject r{
            {QStringLiteral("id"), double(i + 1)},
            {QStringLiteral("name"), name},
            {QStringLiteral("sex"), sex},
            {QStringLiteral("status"), status < 6   ? QStringLiteral("zc")
                                       : status < 9 ? QStringLiteral("yb")
                                                    : QStringLiteral("ts")},
            {QStringLiteral("mobile"), mobile},
            {QStringLiteral("deviceCode"), device},
            {QStringLiteral("roomCode"), roomCode},
            {QStringLiteral("bedCode"), bedCode},
            {QStringLiteral("birthday"), birthday.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("age"), ageAt(birthday, now.date())},
            {QStringLiteral("noonSleepBeginTime"),
             lateNoon ? QStringLiteral("12:30") : QStringLiteral("12:00")},
            {QStringLiteral("noonSleepEndTime"),
             lateNoon ? QStringLiteral("14:30") : QStringLiteral("14:00")},
            {QStringLiteral("nightSleepBeginTime"),
             earlyNight ? QStringLiteral("21:30") : QStringLiteral("22:00")},
            {QStringLiteral("nightSleepEndTime"),
             earlyNight ? QStringLiteral("06:30") : QStringLiteral("07:00")},
            {QStringLiteral("breathInterval"), delay},
            {QStringLiteral("heartInterval"), delay},
            {QStringLiteral("heartRateLimit"), tightHeart ? bounds(100, 55) : bounds(130, 50)},
            {QStringLiteral("breathLimit"), tightBreath ? bounds(25, 10) : bounds(40, 12)},
            {QStringLiteral("leaveBedLimit"), bounds(30, 15)},
            {QStringLiteral("leaveBedInterval"), bounds(15, 8)},
            {QStringLiteral("careLevel"), careLevels.at(gen.bounded(3))},
            {QStringLiteral("createTime"), serviceTime(created)},
            {QStringLiteral("updateTime"), serviceTime(created)},
        };
        residents.append(r);
    }
    return residents;
}

} // namespace sim
