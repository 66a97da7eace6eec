#pragma once
// The desktop back ends are the front end's to choose: only programs that link the desktop library
// (the game's window, its tests) see this folder. Game code reaches the system through the
// interfaces of services/, so a desktop header included anywhere else stops the build here.

#ifndef GATEWARDEN_DESKTOP_BACKEND
#error "platform/desktop/ belongs to the desktop front end: link gw_platform_desktop, or reach the system through platform/services/"
#endif
