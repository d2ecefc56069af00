/*
 * Defines the storage of the shared settings and the values they hold until LoadSettings replaces
 * them from the profile.
 */
#include "settings/settings.h"

const char ProfileSection[] = "Dorv's Olmar";

bool LowerCaseFnames = false;
bool AutoRestore = true;
bool QuitIfMoreFiles = false;
bool WrapPos = false;
bool DefaultInsert = true;
bool FullRowExtend = true;
bool BreakLine = false;
bool RefreshBackground = false;
bool HexLineNumbers = false;
bool SuppressCaptionAsterisk = false;
bool Maximized = false;
bool DetectUtf8 = true;
bool NewTextCrLf = false;

COLORREF TextColor = RGB(0, 0, 0);
COLORREF BackgroundColor = RGB(255, 255, 255);
COLORREF SelectedText = RGB(255, 255, 255);
COLORREF SelectedBackground = RGB(0, 0, 128);
// LoadSettings assigns no system colour to this one or the next two, so these values are the real
// defaults when their keys are missing.
COLORREF ShowMatchText = RGB(255, 255, 255);
COLORREF ShowMatchBackground = RGB(255, 0, 0);
COLORREF EolColor = RGB(128, 0, 0);
BYTE ColourDefaults = CD_BACKGROUND | CD_TEXT | CD_SELECTED_BACKGROUND | CD_SELECTED_TEXT;

char BitmapFile[260] = "";

int WindowX = 40, WindowY = 60, WindowWidth = 400, WindowHeight = 300;

int SearchBoxX = -500, SearchBoxY = 50;
bool SearchBoxPlaced = false;
