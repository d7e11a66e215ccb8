#pragma once

// What the online client broadcasts. An id that ends in "_" has the id of its product or image appended, except for
// MSG_PREPARING_MODULES.
inline constexpr auto MSG_LOGGING_IN = "logging_in";
inline constexpr auto MSG_RESULT_LOGGED_IN = "logged_in";
inline constexpr auto MSG_RESULT_LOGIN_FAILED = "login_failed";
inline constexpr auto MSG_CHECKING_LOGIN = "verifying_login";
inline constexpr auto MSG_RESULT_NO_INTERNET = "no_internet";
inline constexpr auto MSG_REFRESHING_FROM_SERVER = "refreshing_from_server";
inline constexpr auto MSG_GOT_USER_INFO = "got_user_info";
inline constexpr auto MSG_USER_INFO_FAIL = "user_getInfo_fail";
inline constexpr auto MSG_RETRIEVING_CATALOG = "catalog_getInfo";
inline constexpr auto MSG_CATALOG_SUCCESS = "catalog_getInfo_success";
inline constexpr auto MSG_CATALOG_FAIL = "catalog_getInfo_fail";
inline constexpr auto MSG_RETRIEVING_USER_PRODUCTS = "user_getProducts";
inline constexpr auto MSG_USER_PRODUCTS_SUCCESS = "user_getProducts_success";
inline constexpr auto MSG_USER_PRODUCTS_FAIL = "user_getProducts_fail";
inline constexpr auto MSG_RETRIEVING_USER_STORE_VIEW = "userStoreView_getInfo";
inline constexpr auto MSG_USER_STORE_VIEW_SUCCESS = "user_getStoreView_success";
inline constexpr auto MSG_USER_STORE_VIEW_FAIL = "user_getStoreView_fail";
inline constexpr auto MSG_PREPARING_MODULES = "preparing_Modules_";
inline constexpr auto MSG_DOWNLOADING_PRODUCT = "downloading_item";
inline constexpr auto MSG_PRODUCT_DOWNLOAD_STARTING = "download_started_file_";
inline constexpr auto MSG_PRODUCT_DOWNLOAD_FAILED = "download_failed_file_";
inline constexpr auto MSG_PRODUCT_DOWNLOADED = "downloaded_file_";
inline constexpr auto MSG_ALL_PRODUCTS_DOWNLOADED = "all_product_downloads_done";
inline constexpr auto MSG_DOWNLOADING_IMAGE = "downloading_image";
inline constexpr auto MSG_IMAGE_DOWNLOADED = "downloaded_image_";
inline constexpr auto MSG_DOWNLOADING_SOUND = "downloading_sound";
inline constexpr auto MSG_SOUND_DOWNLOADED = "downloaded_sound_";
inline constexpr auto MSG_BUYING_PRODUCT = "buying_Product_";
inline constexpr auto MSG_BOUGHT_PRODUCT = "bought_Product_";
inline constexpr auto MSG_PURCHASE_PRODUCT_FAILED = "failed_To_Buy_Product_";
inline constexpr auto MSG_PRODUCT_REVIEW = "review_Product_";
inline constexpr auto MSG_CART_PRICE = "cart_price_updated";
inline constexpr auto MSG_CART_CONTENTS = "cart_contents";
inline constexpr auto MSG_NOTIFICATION_RECEIVED = "notifications_received";
inline constexpr auto MSG_NO_NOTIFICATIONS_RECEIVED = "no_notifications_received";
inline constexpr auto MSG_PUSLISHING_START = "publish_start";
inline constexpr auto MSG_PUBLISH_SUCCESS = "publish_success";
inline constexpr auto MSG_PUBLISH_FAILED = "publish_failed";
inline constexpr auto MSG_DONE_DOING_SOMETHING = "done";
inline constexpr auto MSG_SAVED_PRESET = "saved_preset";

// What the catalog broadcasts.
inline constexpr auto CATALOG_RECEIVED = "catalog_received";
inline constexpr auto FULL_CATALOG_RECEIVED = "full_catalog_received";
inline constexpr auto USER_VIEW_RECEIVED = "user_view_received";
inline constexpr auto FULL_USER_VIEW_RECEIVED = "full_user_view_received";
inline constexpr auto FULL_USER_CATALOG_RECEIVED = "full_user_catalog_received";
inline constexpr auto CATALOG_AND_LIBRARY_RECEIVED = "catalog_and_library_received";
inline constexpr auto CATALOG_READ_FROM_DISK = "catalog_read_from_disk";
inline constexpr auto CATALOG_READY = "catalog_ready";
inline constexpr auto CATALOG_PLUGIN_DOWNLOADED = "plugin_downloaded";
inline constexpr auto CATALOG_PLUGIN_UPDATED = "plugin_updated";
inline constexpr auto CATALOG_INSTALLER_DOWNLOADED = "installer_downloaded";
