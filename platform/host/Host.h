// Chief header of the host's extension interface and host library.
#pragma once

#include "platform/host/Application.h"
#include "platform/host/Client.h"
#include "platform/host/CommandLauncher.h"
#include "platform/host/HostError.h"
#include "platform/host/HostTypes.h"
#include "platform/host/Notification.h"
#include "platform/host/Pcb.h"
#include "platform/host/Processes.h"
#include "platform/host/Sch.h"
#include "platform/host/ServerForms.h"
#include "platform/host/ServerModule.h"
#include "platform/host/StatusBar.h"
#include "platform/host/Workspace.h"
