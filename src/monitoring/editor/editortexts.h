#pragma once

#include <QString>

/// The resident editor's texts, kept together.
namespace EditorTexts {
inline const QString TitleInsert = QStringLiteral("新增");
inline const QString TitleUpdate = QStringLiteral("修改");
inline const QString Saved = QStringLiteral("保存成功");
inline const QString FutureBirthday = QStringLiteral("出生日期不能小于今天");
inline const QString Male = QStringLiteral("男");
inline const QString Female = QStringLiteral("女");
inline const QString StatusNormal = QStringLiteral("正常");
inline const QString StatusFair = QStringLiteral("一般");
inline const QString StatusSpecial = QStringLiteral("特殊（长期卧床）");
inline const QString Seconds = QStringLiteral("秒");
inline const QString Times = QStringLiteral("次");
inline const QString Minutes = QStringLiteral("分钟");
inline const QString Loading = QStringLiteral("正在加载...");
inline const QString LoadFailed = QStringLiteral("用户信息加载失败，请关闭后重试");
/// A number box holds a whole number from 0 to its field's largest value.
inline const QString NumberRange = QStringLiteral("请输入 0 到 %1 之间的整数");
/// A lower alarm limit above its upper one: no reading could ever be normal.
inline const QString HeartLowAboveHigh = QStringLiteral("心率预警下限不能高于上限");
inline const QString BreathLowAboveHigh = QStringLiteral("呼吸预警下限不能高于上限");
/// A refusal of the service that came without a message of its own.
inline const QString SaveRefused = QStringLiteral("保存失败");
} // namespace EditorTexts
