#pragma once

#include <QStringList>

// The vocabulary of the script language. Each list holds its words between
// single blanks, with one blank before the first word and one after the last,
// so that every word can be found as " word " in the text. StateKeywords alone
// has no blank before its first word. The lists are compile-time constants so
// that they are usable during static initialisation.
namespace Keywords {

// Events and script-block names; coloured as reserved words.
inline constexpr char EventKeywords[] =
    " game_manager trigger activate buildstart built death decayed defused destroyed"
    " dynamited failed mg42 mount mg42 unmount message pain playerstart rebirth spawn ";

// Script commands; coloured as procedures/functions.
inline constexpr char CommandKeywords[] =
    " setglobalfog spawnrubble setautospawn mu_fade mu_play mu_queue mu_start mu_stop"
    " wm_allied_respawntime wm_axis_respawntime wm_set_defending_team wm_set_round_timelimit"
    " cvar setdebuglevel wm_objective_status wm_number_of_objectives setchargetimefactor"
    " sethqstatus setdamagable settankammo constructible_chargebarreq constructible_class"
    " constructible_constructxpbonus constructible_destructxpbonus constructible_duration"
    " constructible_health constructible_weaponclass setmodelfrombrushmodel wm_endround"
    " accum globalaccum resetscript self global player activator wait random alertentity"
    " kill remove wm_announce_icon wm_announce wm_voiceannounce wm_setwinner"
    " wm_addteamvoiceannounce wm_removeteamvoiceannounce wm_teamvoiceannounce changemodel"
    " remapshader remapshaderflush setstate attachtotag abortmove attatchtotrain faceangles"
    " followpath followspline gotomarker halt setposition setrotation setspeed stoprotation"
    " freezeanimation playanim startanim unfreezeanimation allowtankenter allowtankexit"
    " disablespeaker enablespeaker fadeallsounds playsound stopsound togglespeaker ";

// Accum/globalaccum operations; coloured as operators.
inline constexpr char AccumKeywords[] =
    " bitreset bitset inc random set set_to_dynamitecount abortifwarmup abort_if_bitset"
    " abort_if_equal abort_if_greater_than abort_if_less_than abort_if_not_bitset"
    " abort_if_not_equal trigger_if_equal wait_while_equal ";

// Coloured as logical operators.
inline constexpr char WaitRandomKeywords[] = " wait random ";

// setstate arguments; offered by auto-completion only. No leading blank.
inline constexpr char StateKeywords[] = "invisible default underconstruction ";

// The auto-complete word list: the five lists joined in the order above and
// split at every single blank. Empty entries (where two blanks meet, or at the
// ends) and repeated words are kept: 121 entries, empty at 0, 21, 98, 114, 120.
QStringList buildCompletionWords();

} // namespace Keywords

class VEXA_RTBSyntax;

// Hands the script language to an editor: the comment and string characters, the blank as the
// delimiter, and the word lists (accum words as operators, wait and random as logical operators,
// events as reserved words, commands as procedures). Colours are not touched.
void applyScriptLanguage(VEXA_RTBSyntax &editor);
