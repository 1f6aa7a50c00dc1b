#include "features/backup/platform/backup_files.h"
