#pragma once

#include <QString>

// One page of the help file: the topic's rich text (RTF).
struct Help_Rec {
    QString Topic_Text;
};

// The help file holds this many topics, numbered from 0.
inline constexpr int k_help_topic_count = 41;
