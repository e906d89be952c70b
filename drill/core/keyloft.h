#pragma once
// Keyloft's headless drill, everything but the widgets.
//
// frmKeyloft is the drill window as data: the view forwards each event to
// one of its handlers, then reads back its models (the four Boards, the
// caption, lblTimeCaption, the progress width, the timers). The form owns
// the program-wide LessonTables, one clsLessonCoach (cursor, counts, file
// loaders, the drawing of the lesson row and the typed row) and one
// clsDisplay (builds the boards, writes the two message boards). Whatever
// needs the system (tones, focus, boxes, ending, Caps Lock, the player) goes
// through the narrow DrillPlatform port, so tests drive the whole drill with
// a fake and call the timer ticks themselves.
//
// Files are read as code-page bytes (lessonfiles.h); a loader that meets a
// bad lesson or an unreadable file returns a Refusal, and load() shows it and
// asks the platform to end the program.
#include "board.h"
#include "clsdisplay.h"
#include "clslessoncoach.h"
#include "drillplatform.h"
#include "drillrules.h"
#include "frmkeyloft.h"
#include "lessonfiles.h"
