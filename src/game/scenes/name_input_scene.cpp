/*
 * Turns keyboard, input-method, mouse and tap input into two names and hands them to the opening
 * story. Each Update first takes over the composition, then gives the tick either to the confirm
 * dialog or to field editing, and last tells the platform where the caret stands. Edits work on a
 * Field's code points and end in fieldChanged, which rebuilds the UTF-8 copies that drawing, name
 * taking and the state dump read, and which marks the picture and the text-input rectangle as out
 * of date. Names leave through startGame, straight from Enter or by way of the dialog's pending
 * copies. Once startGame sets left_, Update does nothing more.
 */
#include "game/scenes/name_input_scene.h"

#include <algorithm>
#include <utility>

#include "game/assets/assets.h"
#include "game/localization/localization.h"
#include "game/scenes/router.h"
#include "game/ui/input.h"
#include "game/ui/keyboard_bridge.h"
#include "platform/app.h"
#include "platform/font.h"
#include "platform/input.h"

namespace velmora::scenes {

namespace {

constexpr std::string_view kOpeningScript = "scenarios/opening.json";
constexpr char32_t kReplacement = 0xFFFD;
// drawField, placeCaret and syncTextInput all measure from kTextInsetX; if one used another inset,
// clicks or the candidate rectangle would no longer line up with the drawn text.
constexpr int kTextInsetX = 10, kTextInsetY = 12;
constexpr int kCaretInsetY = 10, kCaretWidth = 2, kCaretHeight = 30;
constexpr int kLabelOffsetY = 30;
constexpr int kButtonTextOffsetY = 8;
// Counted in Update calls: the caret shows for counts 0 to 29, hides for 30 to 59, shows again
// from 60.
constexpr std::int64_t kBlinkHalfPeriod = 30;
constexpr int kRepeatDelay = 20, kRepeatInterval = 4;

constexpr platform::Color kBackground{20, 20, 40, 255};
constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kFieldFill{40, 40, 60, 255};
constexpr platform::Color kButtonFill{60, 60, 80, 255};
constexpr platform::Color kDialogShade{0, 0, 0, 160};
constexpr platform::ColorScale kTextColor{};
constexpr platform::ColorScale kComposingColor{1.0f, 0.85f, 0.45f, 1.0f};
constexpr NameInputRect kFrame{150, 100, 660, 350};
// kYesButton and kNoButton are absolute rectangles that lie inside this one (x 280 to 680, y 180
// to 380), so moving the dialog means moving them too.
constexpr NameInputRect kDialog{280, 180, 400, 200};
constexpr int kDialogTitleY = 204, kDialogNamesY = 260;

// Format characters (general category Cf): invisible, they change how the text around them is
// shown (bidi controls, joiners, the byte order mark, tags) and have no place in a name.
constexpr std::pair<char32_t, char32_t> kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsFormatCharacter(char32_t cp) {
  return std::ranges::any_of(kFormatCharacters,
                             [cp](const auto& range) { return cp >= range.first && cp <= range.second; });
}

// Space separators (general category Zs), trimmed from both ends of a name.
bool IsSpace(char32_t cp) {
  // Space separators are allowed inside a name, so this test serves TakeName and is no part of
  // IsAllowedInName.
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// A key acts in the tick it goes down, then, held, every kRepeatInterval ticks after kRepeatDelay.
bool KeyActs(const platform::InputState& input, platform::Key key) {
  const int held = input.KeyHeldTicks(key);
  // With a delay of 20 and an interval of 4, a held key acts at tick 1, then at 24, 28, 32 and so
  // on; tick 20 itself fails the strict comparison.
  return held == 1 || (held > kRepeatDelay && held % kRepeatInterval == 0);
}

// The text with malformed UTF-8 dropped, so that it can be measured, drawn and dumped.
void CopyValidUtf8(std::string_view text, std::string& out) {
  // The buffer is emptied before the text is read, so out must not be the string that text views.
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t cp = platform::DecodeUtf8(text, i);
    // A malformed sequence decodes as U+FFFD one byte at a time; a real U+FFFD takes three.
    if (cp == kReplacement && i - start != 3) continue;
    out.append(text.substr(start, i - start));
  }
}

void DrawBox(platform::Image& screen, const NameInputRect& r, platform::Color fill) {
  // A white border two pixels wide around the box, the fill on top of its inner part.
  screen.FillRect(static_cast<float>(r.x - 1), static_cast<float>(r.y - 1), static_cast<float>(r.w + 2),
                  static_cast<float>(r.h + 2), kWhite);
  screen.FillRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h),
                  fill);
}

}  // namespace

std::shared_ptr<NameInputScene> NameInputScene::NewNameInputScene(std::shared_ptr<state::GameVariables> vars) {
  if (!vars) vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<NameInputScene> scene(new NameInputScene(std::move(vars)));
  scene->windowNine_ = ui::NewWindowFrame();
  return scene;
}

NameInputScene::NameInputScene(std::shared_ptr<state::GameVariables> vars) : gameVars_(std::move(vars)) {
  // insertText stops at this length, so a field's code points fit the reserved space and editing
  // does not reallocate them.
  for (Field& field : fields_) field.text.reserve(kMaxNameLength);
}

// Covers a scene destroyed without starting the game; after startGame the text input is already
// released and this call does nothing.
NameInputScene::~NameInputScene() { stopTextInput(); }

const NameInputRect& NameInputScene::boxOf(InputField field) {
  return field == InputField::FieldLastName ? kLastNameBox : kFirstNameBox;
}

// Judges one code point without context. Ordinary and wide spaces pass, since they may stand
// between the parts of a name.
bool NameInputScene::IsAllowedInName(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;  // C0, DEL, C1
  if (cp == '{' || cp == '}') return false;                   // would read as text markup
  if (cp == 0x2028 || cp == 0x2029) return false;             // line and paragraph separators
  if (cp == kReplacement) return false;                       // stands for broken text
  // Surrogates and values past U+10FFFF are no Unicode scalar values and have no valid UTF-8 form,
  // which fieldChanged has to produce.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  return !IsFormatCharacter(cp);
}

std::string NameInputScene::TakeName(std::string_view text, std::string_view fallback) {
  // Starting with begin at the end and end at zero makes a blank or empty text leave begin >= end,
  // which selects the fallback.
  std::size_t begin = text.size(), end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t cp = platform::DecodeUtf8(text, i);
    if (IsSpace(cp)) continue;
    // begin keeps the first non-space and end moves past the latest one, so inner spaces survive.
    // For " Ann " begin becomes 1 and end goes 2, 3, 4, giving the three bytes "Ann".
    begin = std::min(begin, start);
    end = i;
  }
  if (begin >= end) return std::string(fallback);
  return std::string(text.substr(begin, end - begin));
}

Result<> NameInputScene::Update() {
  // startGame has already put another scene in place, so a further tick here must not touch the
  // names or the text input.
  if (left_) return {};
  const platform::InputState& input = platform::CurrentInput();
  ++cursorBlink_;
  if (cursorBlink_ % kBlinkHalfPeriod == 0) dirty_ = true;  // the caret's blink phase flips

  const bool composingNow = !input.composingText.empty();
  // The flag from the last tick covers the tick in which a composition ends: the text is already
  // empty when the committing Enter arrives, yet that Enter still belongs to the input method.
  const bool imeOwnsKeys = composingNow || input.composingDuringTick || composingAtTickEnd_;
  // Stored only after imeOwnsKeys has read the previous value; the other way round, the tick that
  // ends a composition would lose its protection.
  composingAtTickEnd_ = composingNow;
  updateComposition(input);

  if (confirming_) {
    updateDialog(input, imeOwnsKeys);
  } else {
    updateEditing(input, imeOwnsKeys);
  }
  // Without this check, the tick that starts the game would turn on again the text input that
  // startGame has just stopped.
  if (!left_) syncTextInput();
  return {};
}

void NameInputScene::updateComposition(const platform::InputState& input) {
  // Compares the raw text, not the cleaned copy, so an unchanged composition costs no new copy and
  // no redraw.
  if (input.composingText == composingRaw_) return;
  composingRaw_ = input.composingText;
  CopyValidUtf8(composingRaw_, composing_);
  dirty_ = true;
}

void NameInputScene::updateDialog(const platform::InputState& input, bool imeOwnsKeys) {
  DialogAction action = DialogAction::None;
  // Taps are looked at first and work even during a composition; Enter and Escape count only when
  // no button was tapped and the input method does not own the keys.
  if (const auto tap = ui::GetJustTappedPosition()) {
    if (kYesButton.Contains(tap->x, tap->y)) {
      action = DialogAction::Yes;
    } else if (kNoButton.Contains(tap->x, tap->y)) {
      action = DialogAction::No;
    }
  }
  if (action == DialogAction::None && !imeOwnsKeys) {
    if (input.IsKeyJustPressed(platform::Key::Enter)) {
      action = DialogAction::Yes;
    } else if (input.IsKeyJustPressed(platform::Key::Escape)) {
      action = DialogAction::No;
    }
  }
  if (action == DialogAction::None) return;
  // Yes and No both close the dialog. After No the fields are as they were, and the pending names
  // stay until the next dialog replaces them.
  confirming_ = false;
  dirty_ = true;
  if (action == DialogAction::Yes) startGame(pendingLastName_, pendingFirstName_);
}

void NameInputScene::updateEditing(const platform::InputState& input, bool imeOwnsKeys) {
  // A result names its target by index, so it replaces that field's text even if the other field
  // is active. An index other than 0 or 1 is dropped, as it would reach outside fields_.
  if (auto result = ui::ConsumeInput(); result && (result->field == 0 || result->field == 1)) {
    setFieldText(fields_[static_cast<std::size_t>(result->field)], result->text);
  }
  Field& field = active();
  // Typed text goes in even while the input method owns the keys; only the key actions below are
  // held back.
  if (!input.typedText.empty()) insertText(field, input.typedText);

  if (!imeOwnsKeys) {
    using platform::Key;
    // The four keys are tested in turn on the caret left by the one before, and share one rebuild
    // at the end. Positions count code points, so an erase cannot split a UTF-8 sequence.
    bool moved = false;
    // The caret is unsigned: stepping left from 0 would wrap to a huge index instead of going
    // negative.
    if (KeyActs(input, Key::Left) && field.caret > 0) {
      --field.caret;
      moved = true;
    }
    if (KeyActs(input, Key::Right) && field.caret < field.text.size()) {
      ++field.caret;
      moved = true;
    }
    if (KeyActs(input, Key::Backspace) && field.caret > 0) {
      field.text.erase(field.caret - 1, 1);
      --field.caret;
      moved = true;
    }
    if (KeyActs(input, Key::Delete) && field.caret < field.text.size()) {
      field.text.erase(field.caret, 1);
      moved = true;
    }
    if (moved) fieldChanged(field);
  }

  const NameInputRect& box = boxOf(activeField_);
  // Only the box that is active at this point takes a caret click. Tapping the other box switches
  // to it further down and leaves its caret where it last stood.
  if (input.leftJustPressed && input.cursorX >= box.x && input.cursorX <= box.x + box.w && input.cursorY >= box.y &&
      input.cursorY <= box.y + box.h) {
    placeCaret(field, input.cursorX);
  }

  if (!imeOwnsKeys && input.IsKeyJustPressed(platform::Key::Tab)) {
    setActiveField(activeField_ == InputField::FieldLastName ? InputField::FieldFirstName : InputField::FieldLastName);
  }
  // Enter starts the game at once, without the dialog that the confirm button opens. It returns so
  // that a tap in the same tick cannot open the dialog on a scene that has left.
  if (!imeOwnsKeys && input.IsKeyJustPressed(platform::Key::Enter)) {
    startGame(TakeName(fields_[0].utf8, localization::UI("default_player_last_name")),
              TakeName(fields_[1].utf8, localization::UI("default_player_first_name")));
    return;
  }

  const auto tap = ui::GetJustTappedPosition();
  if (!tap) return;
  if (kConfirmButton.Contains(tap->x, tap->y)) {
    showConfirmDialog(TakeName(fields_[0].utf8, localization::UI("default_player_last_name")),
                      TakeName(fields_[1].utf8, localization::UI("default_player_first_name")));
    return;
  }
  // Goes to the dialog with the default names but leaves both fields untouched, so answering No
  // brings back what was typed.
  if (kDefaultButton.Contains(tap->x, tap->y)) {
    showConfirmDialog(localization::UI("default_player_last_name"), localization::UI("default_player_first_name"));
    return;
  }
  // One horizontal test serves both boxes because they share x 200 and width 560; their vertical
  // ranges, 195 to 245 and 275 to 325, then tell them apart.
  if (tap->x < kLastNameBox.x || tap->x > kLastNameBox.x + kLastNameBox.w) return;
  if (tap->y >= kLastNameBox.y && tap->y <= kLastNameBox.y + kLastNameBox.h) {
    setActiveField(InputField::FieldLastName);
    // The last argument is the index into fields_ that updateEditing expects in the keyboard's
    // result.
    ui::RequestKeyboard(localization::UI("name_input_last_name_label"), fields_[0].utf8, 0);
  } else if (tap->y >= kFirstNameBox.y && tap->y <= kFirstNameBox.y + kFirstNameBox.h) {
    setActiveField(InputField::FieldFirstName);
    ui::RequestKeyboard(localization::UI("name_input_first_name_label"), fields_[1].utf8, 1);
  }
}

// Replaces the whole text through insertText, so text from outside meets the same character filter
// and length limit as typing.
void NameInputScene::setFieldText(Field& field, std::string_view utf8) {
  field.text.clear();
  field.caret = 0;
  insertText(field, utf8);
  field.caret = field.text.size();
  // Needed even after insertText: when nothing was accepted, for example for an empty text,
  // insertText skips the rebuild and the old UTF-8 copies would remain.
  fieldChanged(field);
}

// Inserts at the caret until the field is full and drops the rest: with 8 code points present, the
// first 2 acceptable ones of 5 go in. Refused characters take up no room.
void NameInputScene::insertText(Field& field, std::string_view utf8) {
  bool changed = false;
  for (std::size_t i = 0; i < utf8.size() && field.text.size() < kMaxNameLength;) {
    // Malformed bytes decode to U+FFFD, which is refused like every other unusable character.
    const char32_t cp = platform::DecodeUtf8(utf8, i);
    if (!IsAllowedInName(cp) || !assets::AnyFontHasGlyph(cp)) continue;
    field.text.insert(field.caret, 1, cp);
    ++field.caret;
    changed = true;
  }
  if (changed) fieldChanged(field);
}

// Must follow each change to text or caret. It keeps utf8 equal to beforeCaret plus afterCaret:
// "abc" with the caret at 1 gives "a" and "bc".
void NameInputScene::fieldChanged(Field& field) {
  field.caret = std::min(field.caret, field.text.size());
  field.utf8.clear();
  field.beforeCaret.clear();
  field.afterCaret.clear();
  for (std::size_t i = 0; i < field.text.size(); ++i) {
    platform::AppendUtf8(field.utf8, field.text[i]);
    platform::AppendUtf8(i < field.caret ? field.beforeCaret : field.afterCaret, field.text[i]);
  }
  textInputRectStale_ = true;
  dirty_ = true;
}

// Measures from the active field's box, so field has to be the active one. The caret goes before
// the character under x: with text starting at 210 and advances of 20, x 235 falls in the second
// character and gives caret 1.
void NameInputScene::placeCaret(Field& field, int x) {
  const int textX = boxOf(activeField_).x + kTextInsetX;
  // The default when x lies past the last character, or when there is no font and the widths stay
  // 0.
  std::size_t caret = field.text.size();
  if (x < textX) {
    caret = 0;
  } else {
    const auto face = assets::GetFontFace();
    int width = 0;
    for (std::size_t i = 0; i < field.text.size(); ++i) {
      if (face) width += face->AdvanceOf(field.text[i]);
      if (x < textX + width) {
        caret = i;
        break;
      }
    }
  }
  if (caret == field.caret) return;
  field.caret = caret;
  fieldChanged(field);
}

void NameInputScene::setActiveField(InputField field) {
  if (field == activeField_) return;
  activeField_ = field;
  textInputRectStale_ = true;
  dirty_ = true;
}

// Takes copies of the names, so what the player confirms is exactly what startGame receives, and
// builds the joined line once rather than at each draw.
void NameInputScene::showConfirmDialog(std::string lastName, std::string firstName) {
  confirming_ = true;
  pendingLastName_ = std::move(lastName);
  pendingFirstName_ = std::move(firstName);
  pendingNamesLine_ = pendingLastName_;
  pendingNamesLine_ += "\u3000";
  pendingNamesLine_ += pendingFirstName_;
  dirty_ = true;
}

void NameInputScene::startGame(const std::string& lastName, const std::string& firstName) {
  // Set before the scene change so that the Update now running sees it when it returns from here.
  left_ = true;
  stopTextInput();
  // The names must be in the variables first, since GoToStoryFile starts the story scene before it
  // returns.
  gameVars_->SetPlayerName(lastName, firstName);
  // The opening is read afresh: the script loaded at start-up may have been replaced since.
  (void)GoToStoryFile(kOpeningScript, gameVars_, "");
}

// Does its work on the first update, when text input is not yet active, and after that only when
// the caret, text or active field has changed.
void NameInputScene::syncTextInput() {
  if (textInputActive_ && !textInputRectStale_) return;
  textInputRectStale_ = false;
  const NameInputRect& box = boxOf(activeField_);
  int caretX = box.x + kTextInsetX;
  // Measures only the text before the caret, not the composition, so the candidate rectangle stays
  // where the composition begins.
  if (const auto face = assets::GetFontFace()) caretX += face->Advance(active().beforeCaret);
  // Keeps the rectangle at least one pixel wide when the text runs past the box. In the
  // family-name box, 100 pixels of text give x 310 and width 450; the limit is x 759 and width 1.
  caretX = std::min(caretX, box.x + box.w - 1);
  const NameInputRect rect{caretX, box.y, box.x + box.w - caretX, box.h};
  // A stale mark does not mean a new place: deleting behind the caret leaves the rectangle equal,
  // and the platform is not called again.
  if (textInputActive_ && rect == textInputRect_) return;
  textInputRect_ = rect;
  textInputActive_ = true;
  platform::StartTextInput(rect.x, rect.y, rect.w, rect.h);
}

void NameInputScene::stopTextInput() {
  if (!textInputActive_) return;
  textInputActive_ = false;
  platform::StopTextInput();
}

void NameInputScene::Draw(platform::Image& screen) {
  // Draw settles the redraw request; the next edit, dialog change or blink flip in Update raises
  // it again.
  dirty_ = false;
  screen.Fill(kBackground);
  if (windowNine_) windowNine_->Draw(screen, kFrame.x, kFrame.y, kFrame.w, kFrame.h);
  const auto face = assets::GetFontFace();
  if (face) {
    face->Draw(screen, localization::UI("name_input_title"), 200.0f, 130.0f, kTextColor);
    drawField(screen, *face, InputField::FieldLastName, localization::UI("name_input_last_name_label"));
    drawField(screen, *face, InputField::FieldFirstName, localization::UI("name_input_first_name_label"));
    // The form's buttons reach into the dialog's area and do not react while it is open, so they
    // are left out then.
    if (!confirming_) {
      drawButton(screen, *face, kConfirmButton, localization::UI("name_input_confirm"), false);
      drawButton(screen, *face, kDefaultButton, localization::UI("name_input_default"), false);
    }
  }
  // Drawn last because its shade has to cover the whole form. It runs without a font too, and then
  // shows just the shade and the panel.
  if (confirming_) drawDialog(screen, face.get());
}

void NameInputScene::drawField(platform::Image& screen, platform::FontFace& face, InputField which,
                               std::string_view label) {
  const NameInputRect& box = boxOf(which);
  const Field& field = fields_[static_cast<std::size_t>(which)];
  face.Draw(screen, label, static_cast<float>(box.x), static_cast<float>(box.y - kLabelOffsetY), kTextColor);
  DrawBox(screen, box, kFieldFill);
  const int textX = box.x + kTextInsetX, textY = box.y + kTextInsetY;
  if (which != activeField_) {
    face.Draw(screen, field.utf8, static_cast<float>(textX), static_cast<float>(textY), kTextColor);
    return;
  }
  // The active field: the composition stands at the caret, underlined in its own colour, and
  // the caret follows it.
  int x = textX;
  face.Draw(screen, field.beforeCaret, static_cast<float>(x), static_cast<float>(textY), kTextColor);
  x += face.Advance(field.beforeCaret);
  if (!composing_.empty()) {
    const int width = face.Advance(composing_);
    face.Draw(screen, composing_, static_cast<float>(x), static_cast<float>(textY), kComposingColor);
    // The underline sits one pixel below the text but at most 46 pixels down the 50-pixel box, so
    // a tall font cannot push its 2 pixels over the lower edge. Height 30 gives 43; height 40
    // would give 53 and is held at 46.
    const int underlineY = std::min(textY + face.Metrics().height + 1, box.y + box.h - 4);
    screen.FillRect(static_cast<float>(x), static_cast<float>(underlineY), static_cast<float>(width), 2.0f,
                    platform::Color{255, 217, 115, 255});
    x += width;
  }
  face.Draw(screen, field.afterCaret, static_cast<float>(x), static_cast<float>(textY), kTextColor);
  // Flips at the same multiples of kBlinkHalfPeriod at which Update asks for a redraw, so no phase
  // change goes undrawn.
  if ((cursorBlink_ / kBlinkHalfPeriod) % 2 == 0) {
    screen.FillRect(static_cast<float>(x), static_cast<float>(box.y + kCaretInsetY), static_cast<float>(kCaretWidth),
                    static_cast<float>(kCaretHeight), kWhite);
  }
}

void NameInputScene::drawButton(platform::Image& screen, platform::FontFace& face, const NameInputRect& rect,
                                std::string_view label, bool inDialog) {
  DrawBox(screen, rect, inDialog ? kFieldFill : kButtonFill);
  // Centres the label: 60 pixels of text in a 120-pixel button start 30 pixels in. A label wider
  // than the button spills over both sides.
  const int x = rect.x + (rect.w - face.Advance(label)) / 2;
  face.Draw(screen, label, static_cast<float>(x), static_cast<float>(rect.y + kButtonTextOffsetY), kTextColor);
}

void NameInputScene::drawDialog(platform::Image& screen, platform::FontFace* face) {
  screen.FillRect(0.0f, 0.0f, static_cast<float>(platform::kScreenWidth), static_cast<float>(platform::kScreenHeight),
                  kDialogShade);
  // Without a window frame a plain filled panel stands in, so the names and buttons keep a solid
  // ground over the shaded form.
  if (windowNine_) {
    windowNine_->Draw(screen, kDialog.x, kDialog.y, kDialog.w, kDialog.h);
  } else {
    screen.FillRect(static_cast<float>(kDialog.x), static_cast<float>(kDialog.y), static_cast<float>(kDialog.w),
                    static_cast<float>(kDialog.h), kFieldFill);
  }
  if (face == nullptr) return;
  const std::string& title = localization::UI("name_confirm_title");
  face->Draw(screen, title, static_cast<float>(kDialog.x + (kDialog.w - face->Advance(title)) / 2),
             static_cast<float>(kDialogTitleY), kTextColor);
  face->Draw(screen, pendingNamesLine_,
             static_cast<float>(kDialog.x + (kDialog.w - face->Advance(pendingNamesLine_)) / 2),
             static_cast<float>(kDialogNamesY), kTextColor);
  // Drawn from the same rectangles that updateDialog tests, so the picture and the tap areas
  // agree.
  drawButton(screen, *face, kYesButton, localization::UI("name_confirm_yes"), true);
  drawButton(screen, *face, kNoButton, localization::UI("name_confirm_no"), true);
}

void NameInputScene::DumpState(nlohmann::ordered_json& out) const {
  nlohmann::ordered_json state;
  state["active_field"] = static_cast<int>(activeField_);
  state["last_name"] = fields_[0].utf8;
  state["first_name"] = fields_[1].utf8;
  state["caret"] = active().caret;
  // The cleaned composition, not the raw one: the JSON library by default throws on malformed
  // UTF-8 when it writes a string.
  state["composing"] = composing_;
  state["confirming"] = confirming_;
  state["pending_last_name"] = pendingLastName_;
  state["pending_first_name"] = pendingFirstName_;
  state["max_length"] = kMaxNameLength;
  state["text_input"] = {{"active", textInputActive_},
                         {"rect", {textInputRect_.x, textInputRect_.y, textInputRect_.w, textInputRect_.h}}};
  out["name_input"] = std::move(state);
}

}  // namespace velmora::scenes
