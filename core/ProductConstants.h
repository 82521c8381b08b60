// The names this product is known by: server module, product, settings key, SolidWorks release.
#pragma once

/// Name of the server module the host knows this extension by.
inline constexpr const char* cServerModuleName = "Ze2014RuzevuvAr14";
/// Product name shown on the status bar and in reports.
inline constexpr const char* cProductName = "SolidWorks Vantori";
/// Short product name used as the source of Messages-panel rows.
inline constexpr const char* cShortProductName = "Sw Vantori";
/// Application key of the settings store (under "\Software\Tessarynth\" of the current user).
inline constexpr const char* cSettingsAppKey = "Vedidi\\Ra14\\SolidWorks";
/// SolidWorks release this build is set up for.
inline constexpr const char* cSwRelease = "2014";
/// View names of the two docked panels.
inline constexpr const char* cPcbPanelViewName = "DoRovezavNew2014";
inline constexpr const char* cPcbLibPanelViewName = "PcbLibDoRovezav2014";
/// Type of the notification the module broadcasts when a PCB document becomes active.
inline constexpr const char* cDoRovezavNotificationType = "Vedidi.VDXDoRovezavNotification";
/// What the PCB panel looks for in a notification type to rebuild its tree.
inline constexpr const char* cDoRovezavNotificationTag = "DoRovezavNotification";
