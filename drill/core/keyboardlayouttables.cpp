// The keys of each layout the drill knows by name, level by level (plain,
// Shift, AltGr, Shift+AltGr), as the X server's XKB data has them: one key a
// line, its XKB name and then a symbol for each level, "NoSymbol" for none
// and dead keys by their XKB names. Keys not listed type nothing.
#include "keyboardlayouttables.h"

namespace keyloft::layouttables {

// Supplies the fixed data from which a layout can be built without asking the X server. Each entry
// pairs an id and a printed description with a flag for the board's shape and one block of text
// holding its keys, which a reader has to split into lines and then into fields. The entries hold
// only literals and a bool, so they are constant-initialized and can be read during start-up
// before any dynamic initialization has run. Nothing changes them afterwards, and the pointers
// stay valid for the whole run.
const std::array<Table, 14> tables{{
    {"us", "English (US)", false, R"keys(
TLDE ` ~
AE01 1 !
AE02 2 @
AE03 3 #
AE04 4 $
AE05 5 %
AE06 6 ^
AE07 7 &
AE08 8 *
AE09 9 (
AE10 0 )
AE11 - _
AE12 = +
AD01 q Q
AD02 w W
AD03 e E
AD04 r R
AD05 t T
AD06 y Y
AD07 u U
AD08 i I
AD09 o O
AD10 p P
AD11 [ {
AD12 ] }
BKSL \ |
AC01 a A
AC02 s S
AC03 d D
AC04 f F
AC05 g G
AC06 h H
AC07 j J
AC08 k K
AC09 l L
AC10 ; :
AC11 ' "
AB01 z Z
AB02 x X
AB03 c C
AB04 v V
AB05 b B
AB06 n N
AB07 m M
AB08 , <
AB09 . >
AB10 / ?
)keys"},
    {"gb", "English (UK)", true, R"keys(
TLDE ` ¬ | |
AE01 1 ! ¹ ¡
AE02 2 " ² ⅛
AE03 3 £ ³ £
AE04 4 $ € ¼
AE05 5 % ½ ⅜
AE06 6 ^ ¾ ⅝
AE07 7 & { ⅞
AE08 8 * [ ™
AE09 9 ( ] ±
AE10 0 ) } °
AE11 - _ \ ¿
AE12 = + dead_cedilla dead_ogonek
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E e E
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O ø Ø
AD10 p P þ Þ
AD11 [ { dead_diaeresis dead_abovering
AD12 ] } dead_tilde dead_macron
BKSL # ~ dead_grave dead_breve
AC01 a A æ Æ
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ; : dead_acute dead_doubleacute
AC11 ' @ dead_circumflex dead_caron
LSGT \ | | ¦
AB01 z Z « <
AB02 x X » >
AB03 c C ¢ ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , < • ×
AB09 . > · ÷
AB10 / ? dead_belowdot dead_abovedot
)keys"},
    {"de", "German", true, R"keys(
TLDE dead_circumflex ° ′ ″
AE01 1 ! ¹ ¡
AE02 2 " ² ⅛
AE03 3 § ³ £
AE04 4 $ ¼ ¤
AE05 5 % ½ ⅜
AE06 6 & ¬ ⅝
AE07 7 / { ⅞
AE08 8 ( [ ™
AE09 9 ) ] ±
AE10 0 = } °
AE11 ß ? \ ¿
AE12 dead_acute dead_grave dead_cedilla dead_ogonek
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € €
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 z Z ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O ø Ø
AD10 p P þ Þ
AD11 ü Ü dead_diaeresis dead_abovering
AD12 + * ~ ¯
BKSL # ' ’ dead_breve
AC01 a A æ Æ
AC02 s S ſ ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_belowdot dead_abovedot
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ö Ö dead_doubleacute dead_belowdot
AC11 ä Ä dead_circumflex dead_caron
LSGT < > | dead_belowmacron
AB01 y Y » ›
AB02 x X « ‹
AB03 c C ¢ ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; · ×
AB09 . : … ÷
AB10 - _ – —
)keys"},
    {"fr", "French", true, R"keys(
TLDE ² ~ ¬ ¬
AE01 & 1 ¹ ¡
AE02 é 2 ~ ⅛
AE03 " 3 # £
AE04 ' 4 { $
AE05 ( 5 [ ⅜
AE06 - 6 | ⅝
AE07 è 7 ` ⅞
AE08 _ 8 \ ™
AE09 ç 9 ^ ±
AE10 à 0 @ °
AE11 ) ° ] ¿
AE12 = + } dead_ogonek
AD01 a A æ Æ
AD02 z Z « <
AD03 e E € ¢
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O ø Ø
AD10 p P þ Þ
AD11 dead_circumflex dead_diaeresis dead_diaeresis dead_abovering
AD12 $ £ ¤ dead_macron
BKSL * µ dead_grave dead_breve
AC01 q Q @ Ω
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 m M µ º
AC11 ù % dead_circumflex dead_caron
LSGT < > | ¦
AB01 w W ł Ł
AB02 x X » >
AB03 c C ¢ ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 , ? dead_acute dead_doubleacute
AB08 ; . • ×
AB09 : / · ÷
AB10 ! § dead_belowdot dead_abovedot
)keys"},
    {"es", "Spanish", true, R"keys(
TLDE º ª \ \
AE01 1 ! | ¡
AE02 2 " @ ⅛
AE03 3 · # £
AE04 4 $ ~ $
AE05 5 % ½ ⅜
AE06 6 & ¬ ⅝
AE07 7 / { ⅞
AE08 8 ( [ ™
AE09 9 ) ] ±
AE10 0 = } °
AE11 ' ? \ ¿
AE12 ¡ ¿ dead_cedilla dead_ogonek
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € ¢
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O ø Ø
AD10 p P þ Þ
AD11 dead_grave dead_circumflex [ dead_abovering
AD12 + * ] dead_macron
BKSL ç Ç } dead_breve
AC01 a A æ Æ
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ñ Ñ dead_tilde dead_doubleacute
AC11 dead_acute dead_diaeresis { dead_caron
LSGT < > | ¦
AB01 z Z « <
AB02 x X » >
AB03 c C ¢ ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; • ×
AB09 . : · ÷
AB10 - _ dead_belowdot dead_abovedot
)keys"},
    {"it", "Italian", true, R"keys(
TLDE \ | ¬ ¦
AE01 1 ! ¹ ¡
AE02 2 " ² dead_doubleacute
AE03 3 £ ³ dead_tilde
AE04 4 $ ¼ ⅛
AE05 5 % ½ ⅜
AE06 6 & ¬ ⅝
AE07 7 / { ⅞
AE08 8 ( [ ™
AE09 9 ) ] ±
AE10 0 = } dead_ogonek
AE11 ' ? ` ¿
AE12 ì ^ ~ dead_circumflex
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € ¢
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O ø Ø
AD10 p P þ Þ
AD11 è é [ {
AD12 + * ] }
BKSL ù § dead_grave dead_breve
AC01 a A æ Æ
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ò ç @ dead_cedilla
AC11 à ° # dead_abovering
LSGT < > « »
AB01 z Z « <
AB02 x X » >
AB03 c C ¢ ©
AB04 v V “ ‘
AB05 b B ” ’
AB06 n N ñ Ñ
AB07 m M µ º
AB08 , ; dead_acute ×
AB09 . : · dead_diaeresis
AB10 - _ dead_macron ÷
)keys"},
    {"ch", "German (Switzerland)", true, R"keys(
TLDE § ° ¬ ¬
AE01 1 + | ¡
AE02 2 " @ ⅛
AE03 3 * # £
AE04 4 ç ¼ $
AE05 5 % ½ ⅜
AE06 6 & ¬ ⅝
AE07 7 / | ⅞
AE08 8 ( ¢ ™
AE09 9 ) ] ±
AE10 0 = } °
AE11 ' ? dead_acute ¿
AE12 dead_circumflex dead_grave dead_tilde dead_ogonek
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € E
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 z Z ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O œ Œ
AD10 p P þ Þ
AD11 ü è [ dead_abovering
AD12 dead_diaeresis ! ] dead_macron
BKSL $ £ } dead_breve
AC01 a A æ Æ
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ö é dead_acute dead_doubleacute
AC11 ä à { dead_caron
LSGT < > \ ¦
AB01 y Y « <
AB02 x X » >
AB03 c C ¢ ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; • ×
AB09 . : · ÷
AB10 - _ dead_belowdot dead_abovedot
)keys"},
    {"se", "Swedish", true, R"keys(
TLDE § ½ ¶ ¾
AE01 1 ! ¡ ¹
AE02 2 " @ ²
AE03 3 # £ ³
AE04 4 ¤ $ ¼
AE05 5 % € ¢
AE06 6 & ¥ ⅝
AE07 7 / { ÷
AE08 8 ( [ «
AE09 9 ) ] »
AE10 0 = } °
AE11 + ? \ ¿
AE12 dead_acute dead_grave ± ¬
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € ¢
AD04 r R ® ®
AD05 t T þ Þ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O œ Œ
AD10 p P þ Þ
AD11 å Å dead_diaeresis dead_abovering
AD12 dead_diaeresis dead_circumflex dead_tilde dead_caron
BKSL ' * ´ ×
AC01 a A ª º
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ö Ö ø Ø
AC11 ä Ä æ Æ
LSGT < > | ¦
AB01 z Z « <
AB02 x X » >
AB03 c C © ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; dead_cedilla dead_ogonek
AB09 . : · dead_abovedot
AB10 - _ dead_belowdot dead_abovedot
)keys"},
    {"no", "Norwegian", true, R"keys(
TLDE | § ¦ ¶
AE01 1 ! ¡ ¹
AE02 2 " @ ²
AE03 3 # £ ³
AE04 4 ¤ $ ¼
AE05 5 % ½ ‰
AE06 6 & ¥ ⅝
AE07 7 / { ÷
AE08 8 ( [ «
AE09 9 ) ] »
AE10 0 = } °
AE11 + ? ± ¿
AE12 \ dead_grave dead_acute ¬
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € ¢
AD04 r R ® ™
AD05 t T þ Þ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O œ Œ
AD10 p P π Π
AD11 å Å dead_diaeresis dead_abovering
AD12 dead_diaeresis dead_circumflex dead_tilde dead_caron
BKSL ' * dead_doubleacute ×
AC01 a A ª º
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ø Ø dead_acute dead_doubleacute
AC11 æ Æ dead_circumflex dead_caron
LSGT < > ½ ¾
AB01 z Z « <
AB02 x X » >
AB03 c C © ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; dead_cedilla dead_ogonek
AB09 . : … ·
AB10 - _ – —
)keys"},
    {"dk", "Danish", true, R"keys(
TLDE ½ § ¾ ¶
AE01 1 ! ¡ ¹
AE02 2 " @ ²
AE03 3 # £ ³
AE04 4 ¤ $ ¼
AE05 5 % ½ ¢
AE06 6 & ¥ ⅝
AE07 7 / { ÷
AE08 8 ( [ «
AE09 9 ) ] »
AE10 0 = } °
AE11 + ? ± ¿
AE12 dead_acute dead_grave | ¦
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € ¢
AD04 r R ® ®
AD05 t T þ Þ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O œ Œ
AD10 p P þ Þ
AD11 å Å dead_diaeresis dead_abovering
AD12 dead_diaeresis dead_circumflex dead_tilde dead_caron
BKSL ' * dead_doubleacute ×
AC01 a A ª º
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 æ Æ dead_acute dead_doubleacute
AC11 ø Ø dead_circumflex dead_caron
LSGT < > \ ¬
AB01 z Z « <
AB02 x X » >
AB03 c C © ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; dead_cedilla dead_ogonek
AB09 . : · dead_abovedot
AB10 - _ dead_belowdot dead_abovedot
)keys"},
    {"pl", "Polish", true, R"keys(
TLDE ` ~ ¬ ∨
AE01 1 ! ≠ ¡
AE02 2 @ ² ¿
AE03 3 # ³ £
AE04 4 $ ¢ ¼
AE05 5 % € ‰
AE06 6 ^ ½ ∧
AE07 7 & § ≈
AE08 8 * · ¾
AE09 9 ( « ±
AE10 0 ) » °
AE11 - _ – —
AE12 = + dead_cedilla dead_ogonek
AD01 q Q π Ω
AD02 w W œ Œ
AD03 e E ę Ę
AD04 r R © ®
AD05 t T ß ™
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ↔
AD09 o O ó Ó
AD10 p P þ Þ
AD11 [ { dead_diaeresis dead_abovering
AD12 ] } dead_tilde dead_macron
BKSL \ | dead_grave dead_breve
AC01 a A ą Ą
AC02 s S ś Ś
AC03 d D ð Ð
AC04 f F æ Æ
AC05 g G ŋ Ŋ
AC06 h H ’ •
AC07 j J ə Ə
AC08 k K … dead_stroke
AC09 l L ł Ł
AC10 ; : dead_acute dead_doubleacute
AC11 ' " dead_circumflex dead_caron
LSGT < > | ¦
AB01 z Z ż Ż
AB02 x X ź Ź
AB03 c C ć Ć
AB04 v V „ ‘
AB05 b B ” “
AB06 n N ń Ń
AB07 m M µ ∞
AB08 , < ≤ ×
AB09 . > ≥ ÷
AB10 / ? dead_belowdot dead_abovedot
)keys"},
    {"pt", "Portuguese", true, R"keys(
TLDE \ | ¬ ¬
AE01 1 ! ¹ ¡
AE02 2 " @ ⅛
AE03 3 # £ £
AE04 4 $ § $
AE05 5 % ½ ⅜
AE06 6 & ¬ ⅝
AE07 7 / { ⅞
AE08 8 ( [ ™
AE09 9 ) ] ±
AE10 0 = } °
AE11 ' ? \ ¿
AE12 « » dead_cedilla dead_ogonek
AD01 q Q @ Ω
AD02 w W ſ §
AD03 e E € ¢
AD04 r R ¶ ®
AD05 t T ŧ Ŧ
AD06 y Y ← ¥
AD07 u U ↓ ↑
AD08 i I → ı
AD09 o O ø Ø
AD10 p P þ Þ
AD11 + * dead_diaeresis dead_abovering
AD12 dead_acute dead_grave dead_tilde dead_macron
BKSL dead_tilde dead_circumflex dead_grave dead_breve
AC01 a A æ Æ
AC02 s S ß ẞ
AC03 d D ð Ð
AC04 f F đ ª
AC05 g G ŋ Ŋ
AC06 h H ħ Ħ
AC07 j J dead_hook dead_horn
AC08 k K ĸ &
AC09 l L ł Ł
AC10 ç Ç dead_acute dead_doubleacute
AC11 º ª dead_circumflex dead_caron
LSGT < > \ \
AB01 z Z « <
AB02 x X » >
AB03 c C ¢ ©
AB04 v V „ ‚
AB05 b B “ ‘
AB06 n N ” ’
AB07 m M µ º
AB08 , ; • ×
AB09 . : · ÷
AB10 - _ dead_belowdot dead_abovedot
)keys"},
    {"us(intl)", "English (US, intl., with dead keys)", false, R"keys(
TLDE dead_grave dead_tilde ` ~
AE01 1 ! ¡ ¹
AE02 2 @ ² dead_doubleacute
AE03 3 # ³ dead_macron
AE04 4 $ ¤ £
AE05 5 % € dead_cedilla
AE06 6 dead_circumflex ¼ ^
AE07 7 & ½ dead_horn
AE08 8 * ¾ dead_ogonek
AE09 9 ( ‘ dead_breve
AE10 0 ) ’ dead_abovering
AE11 - _ ¥ dead_belowdot
AE12 = + × ÷
AD01 q Q ä Ä
AD02 w W å Å
AD03 e E é É
AD04 r R ® ®
AD05 t T þ Þ
AD06 y Y ü Ü
AD07 u U ú Ú
AD08 i I í Í
AD09 o O ó Ó
AD10 p P ö Ö
AD11 [ { « “
AD12 ] } » ”
BKSL \ | ¬ ¦
AC01 a A á Á
AC02 s S ß §
AC03 d D ð Ð
AC04 f F f F
AC05 g G g G
AC06 h H h H
AC07 j J j J
AC08 k K œ Œ
AC09 l L ø Ø
AC10 ; : ¶ °
AC11 dead_acute dead_diaeresis ' "
AB01 z Z æ Æ
AB02 x X x X
AB03 c C © ¢
AB04 v V v V
AB05 b B b B
AB06 n N ñ Ñ
AB07 m M µ µ
AB08 , < ç Ç
AB09 . > dead_abovedot dead_caron
AB10 / ? ¿ dead_hook
)keys"},
    {"us(dvorak)", "English (Dvorak)", false, R"keys(
TLDE ` ~ dead_grave dead_tilde
AE01 1 !
AE02 2 @
AE03 3 #
AE04 4 $
AE05 5 %
AE06 6 ^ dead_circumflex dead_circumflex
AE07 7 &
AE08 8 *
AE09 9 ( dead_grave dead_breve
AE10 0 )
AE11 [ {
AE12 ] } dead_tilde
AD01 ' " dead_acute dead_diaeresis
AD02 , < dead_cedilla dead_caron
AD03 . > dead_abovedot ·
AD04 p P
AD05 y Y
AD06 f F
AD07 g G
AD08 c C
AD09 r R
AD10 l L
AD11 / ?
AD12 = +
BKSL \ |
AC01 a A
AC02 o O
AC03 e E
AC04 u U
AC05 i I
AC06 d D
AC07 h H
AC08 t T
AC09 n N
AC10 s S
AC11 - _
AB01 ; : dead_ogonek dead_doubleacute
AB02 q Q
AB03 j J
AB04 k K
AB05 x X
AB06 b B
AB07 m M
AB08 w W
AB09 v V
AB10 z Z
)keys"},
}};

}  // namespace keyloft::layouttables
