#include "store/clients.h"

StoreClients StoreClient = {};
