// The numbers of the program's resources, dialog controls and menu commands.
#pragma once

inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_TAMSELGAUGECOUNTER_DIALOG = 102;
inline constexpr unsigned IDR_MAINFRAME = 128;

// The About item of the system menu. The window system keeps the low four bits of a system
// command for itself, so the number is a multiple of 16.
inline constexpr unsigned IDM_ABOUTBOX = 16;

inline constexpr int IDC_COUNTER1_PLACE = 1000;
inline constexpr int IDC_BUTTON_ZERO = 1001;
inline constexpr int IDC_BUTTON_SAMPLE = 1002;
inline constexpr int IDC_SPEED_TRACKBAR = 1003;
inline constexpr int IDC_SPEED_LABEL = 1004;
inline constexpr int IDC_COUNTER2_PLACE = 1005;
inline constexpr int IDC_COUNTER3_PLACE = 1006;

inline constexpr unsigned IDC_COUNTER1 = 10001;
inline constexpr unsigned IDC_COUNTER2 = 10002;
inline constexpr unsigned IDC_COUNTER3 = 10003;
