// The headless form: a modal show ends with the result the loop set, or with mrCancel when nothing
// closed the form; the form is hidden afterwards, also after an exception.
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

TEST(FormsTest, ModalShowEndsWithTheResultSetOrCancel)
{
  TForm form;
  form.Caption = "Form";
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(form.Visible());

  bool wasShown = false;
  form.OnModalLoop = [&](TForm& aForm)
  {
    wasShown = aForm.Visible() && aForm.Modal();
    aForm.ModalResult = mrOk;
  };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(wasShown);
  EXPECT_FALSE(form.Modal());

  form.OnModalLoop = [](TForm& aForm) { aForm.Close(); };
  EXPECT_EQ(form.ShowModal(), mrCancel);

  form.OnModalLoop = [](TForm&) { throw std::runtime_error("loop"); };
  EXPECT_THROW(form.ShowModal(), std::runtime_error);
  EXPECT_FALSE(form.Visible());

  form.Show();
  EXPECT_TRUE(form.Visible());
  form.Close();
  EXPECT_FALSE(form.Visible());
}

} // namespace
