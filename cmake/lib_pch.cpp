// The libraries' precompiled header is built with this file (cmake/TekalHelpers.cmake).
