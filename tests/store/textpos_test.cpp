// Pages, positions and the access operations over real pages.
#include "store/textpos.h"

#include "tests/store/storetest.h"

#include <gtest/gtest.h>

TEST_F(StoreTest, GetCharWalksPairsAndEnd) {
  LoadText({"a\r\nb"});
  TextPos p = {FirstPage, 0};
  EXPECT_EQ(GetChar(&p), 'a');
  EXPECT_EQ(GetChar(&p), CODE_NEWLINE);
  EXPECT_EQ(GetChar(&p), 'b');
  EXPECT_EQ(GetChar(&p), CODE_END);
}
