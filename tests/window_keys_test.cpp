// The window's keys: SDL key presses and typed text as the PC BIOS codes.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/window/window_keys.h"

namespace zarpo {
namespace {

// Checks how the window's input becomes keys along two paths. KeyOfKeyPress turns a key and its
// modifiers into a BIOS code or into nothing, and KeysOfTypedText turns UTF-8 text into code page
// 437 bytes. TextBelongsToKeyPress tells by the modifiers which path a character takes.
TEST(WindowKeys, KeyPressesAsBiosCodes) {
  const struct {
    SDL_Keycode Key;
    uint16_t Modifiers;
    // No value means that the press gives no key by itself. Ctrl with E gives 5, the letter's
    // place in the alphabet; Alt with D gives an extended key from scan code 32.
    std::optional<uint16_t> Code;
  } cases[] = {
      {SDLK_UP, KMOD_NONE, ExtendedKey(Scan::Up)},
      {SDLK_F1, KMOD_NONE, ExtendedKey(Scan::F1)},
      {SDLK_F12, KMOD_NONE, ExtendedKey(Scan::F12)},
      {SDLK_PAGEDOWN, KMOD_NONE, ExtendedKey(Scan::PageDown)},
      {SDLK_DELETE, KMOD_NONE, ExtendedKey(Scan::Delete)},
      {SDLK_HOME, KMOD_NONE, ExtendedKey(Scan::Home)},
      {SDLK_HOME, KMOD_LCTRL, ExtendedKey(Scan::CtrlHome)},
      {SDLK_END, KMOD_RCTRL, ExtendedKey(Scan::CtrlEnd)},
      {SDLK_d, KMOD_LALT, ExtendedKey(32)},
      {SDLK_x, KMOD_LALT, ExtendedKey(45)},
      {SDLK_e, KMOD_LCTRL, uint16_t{5}},
      {SDLK_RETURN, KMOD_NONE, KeyCode::Enter},
      {SDLK_KP_ENTER, KMOD_NONE, KeyCode::Enter},
      {SDLK_ESCAPE, KMOD_NONE, KeyCode::Escape},
      {SDLK_BACKSPACE, KMOD_NONE, KeyCode::Backspace},
      {SDLK_TAB, KMOD_NONE, KeyCode::Tab},
      {SDLK_a, KMOD_NONE, std::nullopt},       // typed text
      {SDLK_a, KMOD_LSHIFT, std::nullopt},     // typed text
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const auto& test_case : cases) {
    EXPECT_EQ(KeyOfKeyPress(test_case.Key, test_case.Modifiers), test_case.Code)
        << "key " << test_case.Key << " with " << test_case.Modifiers;
  }
}

TEST(WindowKeys, TypedTextAsCodePage437Bytes) {
  EXPECT_EQ(KeysOfTypedText("aZ ?"), (std::vector<uint16_t>{'a', 'Z', ' ', '?'}));
  // Four UTF-8 bytes make two keys: C3 A9 is U+00E9, byte 130.
  EXPECT_EQ(KeysOfTypedText("\xC3\xA9\xC2\xA3"), (std::vector<uint16_t>{130, 156})) << "e acute, pound";
  EXPECT_EQ(KeysOfTypedText("\xE2\x82\xAC"), std::vector<uint16_t>{}) << "the euro is not in the set";
  // Alt+D and Ctrl+E have codes as key presses, so text counted as well would give a second key.
  EXPECT_TRUE(TextBelongsToKeyPress(KMOD_LALT));
  EXPECT_TRUE(TextBelongsToKeyPress(KMOD_RCTRL));
  EXPECT_FALSE(TextBelongsToKeyPress(KMOD_RALT)) << "AltGr types characters";
  EXPECT_FALSE(TextBelongsToKeyPress(KMOD_LSHIFT));
}

}  // namespace
}  // namespace zarpo
