#pragma once

#include "platform/FormatCodes.h"
#include "platform/RichTextBox.h"

#include <optional>

// The box's colour and alignment as numbers, for tables that list them that way: colours as
// 0x00BBGGRR, alignment 0 left, 1 right, 2 centre, -1 mixed.
inline std::optional<quint32> bgrOf(const RichTextBox::CharFormat& format)
{
    if (!format.color)
        return std::nullopt;
    return formatcodes::bgrOf(*format.color);
}

inline int alignmentCode(const RichTextBox& box)
{
    const std::optional<Qt::Alignment> alignment = box.alignment();
    return alignment ? formatcodes::alignmentCode(*alignment) : -1;
}
