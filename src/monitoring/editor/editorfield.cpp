/*
 * Holds the fixed table of form rows for the resident editor and answers questions about single
 * rows. The table is built on the first call of all() and never changes afterwards, so a pointer
 * from find() into it stays valid while the program runs. toVariantMap() flattens a row into named
 * values for the view, with enums turned into strings, and maxValue() derives the upper bound of a
 * number box from its unit.
 */
#include "editorfield.h"

#include "editortexts.h"

QVariantMap EditorField::toVariantMap() const
{
    // Both arrays are indexed by the enum value, so they must keep the order of Control and
    // Arrows: Select is 4 and gives "select", TwoUpRed is 3 and gives "up2". An enum value added
    // without its string here would read past the end.
    static const char *const controls[] = {"text", "radio", "date", "age", "select", "timeRange", "number"};
    static const char *const arrowNames[] = {"", "up", "down", "up2"};
    return {{QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("control"), QString::fromLatin1(controls[control])},
            {QStringLiteral("placeholder"), placeholder},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("arrows"), QString::fromLatin1(arrowNames[arrows])},
            {QStringLiteral("required"), required()},
            {QStringLiteral("requiredMessage"), requiredMessage},
            {QStringLiteral("endKey"), endKey},
            {QStringLiteral("endPlaceholder"), endPlaceholder},
            {QStringLiteral("fullRow"), fullRow}};
}

const QList<EditorField> &EditorField::all()
{
    using namespace EditorTexts;
    // The prompt doubles as placeholder and required message, so a row built here is always
    // required: "房号" gives "请输入房号" for both. The optional "mobile" row is therefore written out in
    // full, with an empty message.
    auto text = [](const char *key, const QString &label) {
        const QString prompt = QStringLiteral("请输入") + label;
        return EditorField{QString::fromLatin1(key), label, Text, prompt, {}, NoArrow, prompt, {}, {}, false};
    };
    // A number row has no placeholder; the message passed in is what makes it required.
    auto number = [](const char *key, const QString &label, const QString &unit, Arrows arrows,
                     const QString &message) {
        return EditorField{QString::fromLatin1(key), label, Number, {}, unit, arrows, message, {}, {}, false};
    };
    // Rows are filled by position, so a member added in the middle of EditorField shifts the
    // values of the rows written out here.
    static const QList<EditorField> fields{
        text("name", QStringLiteral("用户姓名")),
        text("deviceCode", QStringLiteral("设备号")),
        text("roomCode", QStringLiteral("房号")),
        text("bedCode", QStringLiteral("床号")),
        {QStringLiteral("sex"),
         QStringLiteral("性别"),
         Radio,
         {},
         {},
         NoArrow,
         QStringLiteral("请选择性别"),
         {},
         {},
         false},
        {QStringLiteral("mobile"),
         QStringLiteral("手机号"),
         Text,
         QStringLiteral("请输入手机号"),
         {},
         NoArrow,
         {},
         {},
         {},
         false},
        {QStringLiteral("birthday"),
         QStringLiteral("出生日期"),
         Date,
         QStringLiteral("请选择出生日期"),
         {},
         NoArrow,
         {},
         {},
         {},
         false},
        {QStringLiteral("age"),
         QStringLiteral("年龄"),
         Age,
         QStringLiteral("请选择出生日期"),
         {},
         NoArrow,
         {},
         {},
         {},
         false},
        {QStringLiteral("status"),
         QStringLiteral("身体状态"),
         Select,
         QStringLiteral("请选择身体状态"),
         {},
         NoArrow,
         QStringLiteral("请选择身体状态"),
         {},
         {},
         true},
        {QStringLiteral("noonSleepBeginTime"),
         QStringLiteral("午休时间"),
         TimeRange,
         QStringLiteral("请选择午休开始时间"),
         {},
         NoArrow,
         {},
         QStringLiteral("noonSleepEndTime"),
         QStringLiteral("请选择午休结束时间"),
         false},
        {QStringLiteral("nightSleepBeginTime"),
         QStringLiteral("夜休时间"),
         TimeRange,
         QStringLiteral("请选择夜休开始时间"),
         {},
         NoArrow,
         {},
         QStringLiteral("nightSleepEndTime"),
         QStringLiteral("请选择夜休结束时间"),
         false},
        number("breathInterval", QStringLiteral("呼吸报警延时"), Seconds, NoArrow,
               QStringLiteral("请输入呼吸报警延时")),
        number("heartInterval", QStringLiteral("心率报警延时"), Seconds, NoArrow,
               QStringLiteral("请输入心率报警延时")),
        number("heartRateLimit.max", QStringLiteral("心率预警上限"), Times, UpRed,
               QStringLiteral("请输入心率预警上限")),
        number("heartRateLimit.min", QStringLiteral("心率预警下限"), Times, DownBlue,
               QStringLiteral("请输入心率预警下限")),
        number("breathLimit.max", QStringLiteral("呼吸预警上限"), Times, UpRed,
               QStringLiteral("请输入呼吸预警上限")),
        number("breathLimit.min", QStringLiteral("呼吸预警下限"), Times, DownBlue,
               QStringLiteral("请输入呼吸预警下限")),
        number("leaveBedLimit.min", QStringLiteral("离床超时延时"), Minutes, UpRed,
               QStringLiteral("请输入离床超时延时")),
        number("leaveBedLimit.max", QStringLiteral("离床过久延时"), Minutes, TwoUpRed,
               QStringLiteral("请输入离床过久延时")),
        // These two messages are deliberately shorter than their labels.
        number("leaveBedInterval.min", QStringLiteral("离床超时报警间隔"), Minutes, NoArrow,
               QStringLiteral("请输入离床超时间隔")),
        number("leaveBedInterval.max", QStringLiteral("离床过久报警间隔"), Minutes, NoArrow,
               QStringLiteral("请输入离床过久间隔")),
    };
    return fields;
}

int EditorField::maxValue() const
{
    // Only number boxes have a range; 0 here means that no limit applies, not that the limit is
    // zero.
    if (control != Number)
        return 0;
    if (unit == EditorTexts::Seconds)
        return 86400;
    if (unit == EditorTexts::Minutes)
        return 1440;
    // Reached by the rows counted in Times, and by a number row with a unit not tested above, so a
    // new unit needs its own branch.
    return 300;
}

const EditorField *EditorField::find(const QString &key)
{
    for (const EditorField &field : all()) {
        // "noonSleepEndTime" finds the row whose key is "noonSleepBeginTime". The isEmpty() test
        // keeps an empty key from matching the first row that has no end field.
        if (field.key == key || (!field.endKey.isEmpty() && field.endKey == key))
            return &field;
    }
    return nullptr;
}
