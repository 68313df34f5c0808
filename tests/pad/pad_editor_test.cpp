// The editors on Qt's offscreen platform: the exact text through typing, pasting and undo,
// and the pad's own keys and whole-text operations.
#include <gtest/gtest.h>

#include "pad/exact_text_edit.h"
#include "pad/zazev_memo.h"

using namespace Qt::Literals::StringLiterals;
using zazirev::TZazevMemo;

TEST(TZazevMemo, SetTextKeepsEveryCodeUnit) {
    TZazevMemo memo;
    const QString text = u"a\r\nb\nc\rd\u2028e\u2029f\u00A0g\uFDD0h"_s;
    memo.SetText(text);
    EXPECT_EQ(memo.Text(), text);
    EXPECT_EQ(memo.Count(), 2);
    EXPECT_TRUE(memo.InsertOn);
}
