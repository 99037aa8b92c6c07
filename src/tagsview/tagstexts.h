#pragma once

#include <QString>

/// The tags bar's texts.
namespace TagsTexts {
inline const QString NoSuchTag = QStringLiteral("请正确输入路径及完整参数（query、params）");
} // namespace TagsTexts
