// Window creation and teardown: the create message, the context, the status bar, the
// error box of a second registration.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Palvento.h"
#include "platform/window_system.h"
#include "support/message_boxes.h"
#include "window/window.h"

using namespace Palvento;
using namespace Palvento::platform;

TEST(CREATEOGLWINDOW, CreatesWindowAndContextThenSecondCallEndsWithRegistrationBox) {
  testsupport::MessageBoxRecorder boxes;
  SETTYPECURSOR = FILECURSOR;  // a cursor file that does not exist: no class cursor, still created
  CURSORFILE = "missing\\cursor.bmp";
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 3;
  STATUSITEM[1] = 100;
  STATUSITEM[2] = 200;
  STATUSITEM[3] = -1;
  EXPECT_TRUE(CREATEOGLWINDOW("caption ", 640, 480, 32, false));
  EXPECT_TRUE(ACTIVE);  // set by the create message during creation
  EXPECT_TRUE(is_window(HWINDOW));
  EXPECT_NE(RCWINDOW, 0u);
  EXPECT_EQ(WIDTH, 640);
  EXPECT_NE(glGetString(GL_VERSION), nullptr);  // the context is current
  WNDCLASS cls;
  ASSERT_TRUE(get_class_info("GLWindow", &cls));
  EXPECT_EQ(cls.CURSOR, 0u);
  EXPECT_TRUE(get_class_info("IMAGEBUTTON", nullptr));

  // The status bar shows its text and the three parts.
  std::string text;
  std::vector<int32_t> parts;
  ASSERT_NE(HSTATUS, 0u);
  EXPECT_EQ(HSTATUS, AWND);
  ASSERT_TRUE(get_status_window(HSTATUS, &text, &parts));
  EXPECT_EQ(text, "Percorso file");
  EXPECT_EQ(parts, (std::vector<int32_t>{100, 200, -1}));
  EXPECT_EQ(FILENAME[13], '\0');

  // OBJNULL is made only when a context exists.
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  EXPECT_TRUE(glIsList(OBJNULL));

  EXPECT_TRUE(boxes.boxes.empty());
  try {
    CREATEOGLWINDOW("again", 640, 480, 32, false);
    FAIL() << "a second window was created";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Errore di registro per la rispettiva applicazione!");
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].style, MB_OK);

  DELETEOGLWINDOW();
  EXPECT_FALSE(is_window(HWINDOW));
  EXPECT_FALSE(ACTIVE);
  DELETEOGLWINDOW();  // after the window is gone its calls fail without effect
}

TEST(CREATESTATUSBAR, StopsAbove20PartsAndAcceptsNone) {
  reset_window_system();
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 0;
  ASSERT_TRUE(CREATEOGLWINDOW("status", 320, 240, 24, false));
  std::vector<int32_t> parts{1};
  ASSERT_TRUE(get_status_window(HSTATUS, nullptr, &parts));
  EXPECT_TRUE(parts.empty());
  MAXSTATUSITEM = 21;
  EXPECT_THROW(CREATESTATUSBAR(HWINDOW), RangeCheckError);
  DELETEOGLWINDOW();
}

TEST(WINDOWINIT, BitsOutsideAByteStop) {
  reset_window_system();
  EXPECT_THROW(CREATEOGLWINDOW("bits", 320, 240, 256, false), RangeCheckError);
}

TEST(WINDOWINIT, NoPixelFormatEndsWithTheInitialisationBox) {
  reset_window_system();
  testsupport::MessageBoxRecorder boxes;
  // A child window has no OpenGL surface of its own: no pixel format can be chosen for it.
  BITS = 32;
  ASSERT_TRUE(WINDOWREGISTER());
  const LONGWORD parent = WINDOWCREATE("parent");
  const LONGWORD child = create_window("GLWindow", "child", WS_CHILD, 0, 0, 10, 10, parent, 1);
  EXPECT_FALSE(WINDOWINIT(child));
  reset_window_system();
  try {
    THROWERROR("la rispettiva applicazione non \xE8 stata inizilizata!");
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(boxes.boxes[0].text[31]), 0xE8u);
}
